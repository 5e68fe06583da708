#pragma once
#include <cstdint>
#include <string>

namespace engine {

// Base of everything the engine hands out handles to: game objects, components and assets
// that live in the scene. Each object owns one slot in the handle table; destroying it bumps
// the slot's generation so every Ref to it reads as null from then on.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the life of the process; never reused.
    int GetInstanceID() const { return instanceId_; }

    uint32_t handleIndex() const { return handleIndex_; }
    uint32_t handleGeneration() const { return handleGeneration_; }

    // Every Ref to this object reads as null from now on, although the memory lives until
    // the engine deletes it at the end of the frame.
    void Retire();
    bool retired() const { return retired_; }

private:
    int instanceId_;
    uint32_t handleIndex_;
    uint32_t handleGeneration_;
    // Last, so a derived class's first small fields fill the padding after it.
    bool retired_ = false;
};

// The handle table. Engine-internal; game code goes through Ref<T>.
class HandleTable {
public:
    static bool IsAlive(uint32_t index, uint32_t generation);
    static Object* Get(uint32_t index, uint32_t generation);
    static int LiveCount();
};

}  // namespace engine
