#include "engine/app/Application.h"

namespace engine {

// Out of line, so the class's vtable has one home.
Application::~Application() = default;

}
