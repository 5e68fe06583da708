#pragma once

namespace game {

// Hears about the colour of the item it rides on, so it can follow it (a nested box painted in
// the colour of the item inside).
class IColorChangable {
public:
    virtual ~IColorChangable() = default;
    virtual void OnColorChanged(int color) = 0;
};

}  // namespace game
