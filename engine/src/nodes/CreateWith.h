// The create/init convention for init functions with other names or
// arguments: hand a fresh object to `init`; autorelease it when init succeeds,
// delete it and answer nothing otherwise.
#pragma once

namespace eng {

template <class T, class Init>
T* createWith(T* fresh, Init&& init) {
    if (init(fresh)) {
        fresh->autorelease();
        return fresh;
    }
    delete fresh;
    return nullptr;
}

}  // namespace eng
