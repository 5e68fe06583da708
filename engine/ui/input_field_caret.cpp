/*
 * Draws the caret by delegating to its owner field; an empty reference adds nothing.
 */
#include "engine/ui/input_field_caret.h"

#include "engine/ui/input_field.h"

namespace engine {

void InputFieldCaret::PopulateMesh(UiMesh& mesh) {
    if (InputField* field = owner.get()) field->BuildCaretMesh(mesh);
}

}  // namespace engine
