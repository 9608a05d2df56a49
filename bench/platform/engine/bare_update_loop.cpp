#include "bench/platform/engine/bare_update_loop.h"

namespace vornik::engine::bench {
namespace {

// Names the protected Update through a derived class, so the call below is the very virtual
// call the engine makes.
class UpdateCaller : public Component {
  public:
    static void Call(Component& component) { (component.*kUpdate)(); }

  private:
    static constexpr void (Component::*kUpdate)() = &UpdateCaller::Update;
};

}  // namespace

void UpdateEach(const std::vector<Component*>& components) {
    for (Component* component : components) {
        UpdateCaller::Call(*component);
    }
}

}  // namespace vornik::engine::bench
