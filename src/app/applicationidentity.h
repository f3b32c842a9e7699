#pragma once

// The name, organisation and version under which the program runs, its settings store is
// found and its title is built. Set before the main window is created.
namespace ApplicationIdentity {

void apply();

} // namespace ApplicationIdentity
