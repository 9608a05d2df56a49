# The web build's Box2D: box2d::box2d is defined by VornikWeb.cmake, built from Debian's source.
set(box2d_VERSION ${VORNIK_WEB_BOX2D_VERSION})
