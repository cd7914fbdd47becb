// The desktop program: parse the shell's options, then hand over to the
// application delegate.
#include <cstdio>
#include <string>

#include "app/AppDelegate.h"
#include "engine/DesktopOptions.h"
#include "engine/Log.h"

int main(int argc, char** argv) {
    const std::string program = argc > 0 ? argv[0] : "orchard-sweet-rush";
    const auto parsed = eng::parseDesktopOptions(argc, argv);
    if (!parsed.ok) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(eng::desktopUsage(program).c_str(), stdout);
        return 0;
    }
    // Quiet unless asked: a player sees only what needs them.
    eng::setVerboseLog(parsed.options.verbose);
    AppDelegate app;
    return app.run(parsed.options);
}
