#pragma once
// Fits a panel to the screen's safe area (the part no notch or rounded corner covers), once,
// when the component is created.

#include "host/core/Component.h"
#include "host/ui/Rect.h"
#include "host/ui/RectTransform.h"

namespace lancer {

class SafeAreaScript final : public host::Component {
    HOST_COMPONENT(SafeAreaScript)
public:
    host::Ref<host::RectTransform> rectTransform;
    host::Rect safeArea;
    host::Vector2 minAnchor{0, 0};
    host::Vector2 maxAnchor{1, 1};

    void Awake() override;
};

}  // namespace lancer
