#pragma once
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"

namespace engine {

class InputField;

// The caret and selection highlight of an input field: a graphic the field makes beside its
// text (drawn just before it, so the highlight lies under the letters), with the text's
// rectangle, and that asks the field what to draw.
class InputFieldCaret : public Graphic {
public:
    Ref<InputField> owner;

    void PopulateMesh(UiMesh& mesh) override;
};

}  // namespace engine
