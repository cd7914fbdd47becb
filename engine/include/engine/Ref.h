// Intrusive reference counting. Objects start with one reference held by their
// creator; create() functions autorelease it so a node lives as long as a parent
// (or a retain) keeps it. The pool is drained once per frame by the director.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    // Inline: the frame loop retains and releases in every step.
    void retain() { ++m_referenceCount; }
    // Drops one reference; deletes the object when none is left.
    void release() {
        if (m_referenceCount > 1) {
            --m_referenceCount;
            return;
        }
        releaseLast();
    }
    // Hands the creator's reference to the current autorelease pool.
    Ref* autorelease();
    unsigned getReferenceCount() const { return m_referenceCount; }

    // Number of Ref objects alive in the process (tests use it to catch leaks).
    static long liveCount();

protected:
    Ref();

private:
    // The last reference (or one too many): deletes, or logs the fault.
    void releaseLast();
    unsigned m_referenceCount = 1;
};

class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();
    void addObject(Ref* object);
    // Releases every pooled object once. Objects autoreleased while draining go
    // into the next drain.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return m_objects.size(); }

private:
    std::vector<Ref*> m_objects;
    bool m_clearing = false;
};

// Owning smart pointer for code that holds a Ref outside the node tree.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : m_p(p) { if (m_p) m_p->retain(); }  // NOLINT: implicit by design
    RefPtr(const RefPtr& o) : RefPtr(o.m_p) {}
    RefPtr(RefPtr&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
    ~RefPtr() { if (m_p) m_p->release(); }
    RefPtr& operator=(RefPtr o) noexcept { std::swap(m_p, o.m_p); return *this; }
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(m_p, o.m_p); }

private:
    T* m_p = nullptr;
};

// The create/init convention: allocate, call init(args...), autorelease; answer
// nothing when init fails.
#define ENG_CREATE_FUNC(T)             \
    static T* create() {               \
        T* p = new T();                \
        if (p->init()) {               \
            p->autorelease();          \
            return p;                  \
        }                              \
        delete p;                      \
        return nullptr;                \
    }

// The same for a freshly allocated object, for classes whose constructor is
// not public: `return initOrDelete(new Sprite(), file);`.
template <class T, class... Args>
T* initOrDelete(T* p, Args&&... args) {
    if (p->init(std::forward<Args>(args)...)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

template <class T, class... Args>
T* makeRef(Args&&... args) {
    return initOrDelete(new T(), std::forward<Args>(args)...);
}

}  // namespace eng
