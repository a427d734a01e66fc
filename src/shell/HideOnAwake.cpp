/*
 * Switches its own element off as soon as it awakes.
 */
#include "shell/HideOnAwake.h"

namespace shell {

void HideOnAwake::Awake() { element()->SetActive(false); }

}  // namespace shell
