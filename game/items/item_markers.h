#pragma once

namespace game {

// Marks the behaviour component of a special item (striped, multicolour, spiral bomb, ...), so
// code that treats ordinary items differently can tell them apart.
class ISpecial {
public:
    virtual ~ISpecial() = default;
};

}  // namespace game
