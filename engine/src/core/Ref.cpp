#include "engine/Ref.h"
#include "engine/Resets.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "engine/Log.h"

namespace eng {
namespace {
std::atomic<long> g_liveRefs{0};

// What a test or a run left unowned goes now, not in the next one's first frame.
const ResetRegistrar g_poolReset(
    "autorelease pool",
    [] {
        for (int i = 0; i < 16 && AutoreleasePool::getInstance().size() > 0; ++i) AutoreleasePool::getInstance().clear();
    },
    reset_order::kPool, [] { return std::to_string(AutoreleasePool::getInstance().size()); });
}

Ref::Ref() { ++g_liveRefs; }

Ref::~Ref() { --g_liveRefs; }

void Ref::releaseLast() {
    assert(m_referenceCount > 0 && "released more often than retained");
    if (m_referenceCount == 0) {
        log("Ref: release of an object with no reference left");
        return;
    }
    if (--m_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

long Ref::liveCount() { return g_liveRefs.load(); }

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::addObject(Ref* object) {
    if (object) m_objects.push_back(object);
}

void AutoreleasePool::clear() {
    // Swap first: objects autoreleased by destructors running below land in
    // the fresh list and wait for the next drain.
    std::vector<Ref*> draining;
    draining.swap(m_objects);
    m_clearing = true;
    for (Ref* object : draining) object->release();
    m_clearing = false;
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

}  // namespace eng
