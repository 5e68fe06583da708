#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.h"

namespace engine {

// A class-wide multicast notification with delegate-list semantics: adding a handler twice
// calls it twice, one removal removes one, and a raise calls the handlers that were
// subscribed when it began, so handlers may subscribe or unsubscribe while it runs. A
// handler bound to an engine object is skipped and dropped once that object is destroyed.
template <typename... Args>
class Event {
public:
    using Function = std::function<void(Args...)>;

    // A member function of an engine object (or any object: then it is never dropped).
    template <typename T>
    void Add(T* owner, void (T::*method)(Args...)) {
        Handler h;
        h.key = Key(owner, method);
        h.call = [owner, method](Args... args) { (owner->*method)(args...); };
        BindOwner(h, owner);
        Append(std::move(h));
    }
    template <typename T>
    void Remove(T* owner, void (T::*method)(Args...)) {
        RemoveKey(Key(owner, method));
    }
    // A free function or a captureless static.
    void Add(void (*function)(Args...)) {
        Handler h;
        h.key = Key(nullptr, function);
        h.call = function;
        Append(std::move(h));
    }
    void Remove(void (*function)(Args...)) { RemoveKey(Key(nullptr, function)); }
    // Any callable, removed by the returned token.
    int AddListener(Function f, const Object* owner = nullptr) {
        Handler h;
        h.token = nextToken_++;
        h.call = std::move(f);
        BindOwner(h, owner);
        int token = h.token;
        Append(std::move(h));
        return token;
    }
    void RemoveListener(int token) {
        std::vector<Handler>& list = Writable();
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (it->token == token) {
                list.erase(std::next(it).base());
                break;
            }
    }
    void Clear() { handlers_ = std::make_shared<std::vector<Handler>>(); }
    int count() const { return static_cast<int>(handlers_->size()); }

    void Invoke(Args... args) {
        auto snapshot = handlers_;  // shared: subscribing during the raise copies, never this list
        bool sawDead = false;
        for (const Handler& h : *snapshot) {
            if (h.owned && !HandleTable::IsAlive(h.ownerIndex, h.ownerGeneration)) {
                sawDead = true;
                continue;
            }
            h.call(args...);
        }
        if (sawDead) DropDead();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Handler {
        std::string key;
        int token = 0;
        Function call;
        bool owned = false;
        uint32_t ownerIndex = 0;
        uint32_t ownerGeneration = 0;
    };

    template <typename O, typename M>
    static std::string Key(O* owner, M method) {
        std::string k(reinterpret_cast<const char*>(&owner), sizeof(owner));
        k.append(reinterpret_cast<const char*>(&method), sizeof(method));
        return k;
    }
    template <typename T>
    static void BindOwner(Handler& h, const T* owner) {
        const Object* object = nullptr;
        if constexpr (std::is_base_of_v<Object, T>)
            object = owner;
        else if constexpr (std::is_polymorphic_v<T>)
            object = dynamic_cast<const Object*>(owner);
        if (!object) return;
        h.owned = true;
        h.ownerIndex = object->handleIndex();
        h.ownerGeneration = object->handleGeneration();
    }
    // The list to change. A raise under way (or a copy of this event) shares it: then the
    // change goes into a copy of its own, so the raise goes on over the handlers it began
    // with. Otherwise it changes in place: copying every handler at each subscription would
    // make subscribing cost as much as the whole list.
    std::vector<Handler>& Writable() {
        if (handlers_.use_count() > 1) handlers_ = std::make_shared<std::vector<Handler>>(*handlers_);
        return *handlers_;
    }
    void Append(Handler h) { Writable().push_back(std::move(h)); }
    void RemoveKey(const std::string& key) {
        // Like a delegate list: the last matching subscription goes.
        std::vector<Handler>& list = Writable();
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (it->token == 0 && it->key == key) {
                list.erase(std::next(it).base());
                break;
            }
    }
    void DropDead() {
        std::erase_if(Writable(), [](const Handler& h) {
            return h.owned && !HandleTable::IsAlive(h.ownerIndex, h.ownerGeneration);
        });
    }

    std::shared_ptr<std::vector<Handler>> handlers_ = std::make_shared<std::vector<Handler>>();
    int nextToken_ = 1;
};

}  // namespace engine
