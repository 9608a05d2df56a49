# The web build's Bullet: the libraries VornikWeb.cmake builds for wasm, under the variable names
# CMake's own FindBullet sets for the system's.
include(FindPackageHandleStandardArgs)
set(BULLET_INCLUDE_DIRS ${VORNIK_WEB_BULLET_INCLUDE_DIR})
set(BULLET_INCLUDE_DIR ${VORNIK_WEB_BULLET_INCLUDE_DIR})
set(BULLET_LIBRARIES vornik_web::BulletDynamics vornik_web::BulletCollision vornik_web::LinearMath)
find_package_handle_standard_args(Bullet REQUIRED_VARS BULLET_INCLUDE_DIR
                                  VERSION_VAR VORNIK_WEB_BULLET_VERSION)
