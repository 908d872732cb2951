#pragma once
// A library only some commands need is opened on their first call into it,
// so every other command starts without loading it and what it pulls in.
// CORVANTA_LAZY(soname, fn) is fn from that library, looked up once per place
// of use; the library's header still declares fn, but nothing links it.
#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace corvanta::app {

inline void* lazySymbol(const char* soname, const char* name)
{
    // Opened again for every symbol: after the first time this only counts.
    void* lib = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!lib) throw std::runtime_error(std::string(soname) + " cannot be loaded");
    void* p = ::dlsym(lib, name);
    if (!p) throw std::runtime_error(std::string(soname) + " lacks " + name);
    return p;
}

} // namespace corvanta::app

#define CORVANTA_LAZY(soname, fn)                                                                            \
    ([] {                                                                                                    \
        static const auto lazyFn_ =                                                                          \
            reinterpret_cast<decltype(&fn)>(::corvanta::app::lazySymbol(soname, #fn));                       \
        return lazyFn_;                                                                                      \
    }())
