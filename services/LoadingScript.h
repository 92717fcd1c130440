#pragma once
// The splash screen's progress bar: it fills slowly while the services start and quickly once
// they all have, and shows its fill as a percentage. Its presence and `IsUsingLoading` change the
// start-up's waits.

#include "host/core/Component.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"

namespace KestrelvaneMediation {

class LoadingScript : public host::Component {
    HOST_COMPONENT(LoadingScript)
public:
    // The first bar created.
    static inline LoadingScript* Instance = nullptr;

    host::Ref<host::Image> LoadingFillImage;
    host::Ref<host::Text> LoadingFillText;
    bool IsUsingLoading = false;

    void Fields(host::FieldVisitor& v) override {
        v("LoadingFillImage", LoadingFillImage);
        v("LoadingFillText", LoadingFillText);
        v("IsUsingLoading", IsUsingLoading);
    }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Whether the bar is there and in use (the start-up's waits ask).
    static bool InUse() { return Instance && Instance->IsUsingLoading; }

private:
    void ShowPercent(float fill);
    int shownPercent = -1;
};

}  // namespace KestrelvaneMediation
