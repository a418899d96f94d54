// The system's own window classes (the task bar, and the layer's controls).
#pragma once

namespace platform::window {

// Registers them all; later calls do nothing.
void RegisterSystemClasses();

}  // namespace platform::window
