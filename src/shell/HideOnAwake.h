#pragma once
#include "engine/Component.h"

namespace shell {

// Deactivates its element when created, so that it starts hidden whatever its template says.
class HideOnAwake : public engine::Component {
 public:
  void Awake() override;
};

}  // namespace shell
