// A host that loads the engine for its run only and unloads it after, as a program that
// runs models in its own process may: the process must then end with the run's status.
#include <dlfcn.h>

#include <cstdio>

int main(int argc, char** argv) {
    void* engine = dlopen(VIREO_ENGINE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (engine == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 125;
    }
    using Run = int (*)(void*, int*, int, char**);
    const auto run = reinterpret_cast<Run>(dlsym(engine, "vireoEngine"));
    if (run == nullptr) return 125;
    static int host = 0;
    static int runBit = 1;
    const int result = run(&host, &runBit, argc, argv);
    dlclose(engine);
    return result;
}
