/*
 * Looks the Canvas up on each call; nothing is cached here.
 */
#include "shell/Menu.h"

namespace shell {

engine::Canvas* Menu<void>::canvas() {
  auto* c = element()->GetComponent<engine::Canvas>();
  return c ? c : element()->AddComponent<engine::Canvas>();
}

}  // namespace shell
