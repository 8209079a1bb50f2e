// A program outside the project that uses the installed library.
#include "engine/system/FileUtils.h"
#include "vorlen/vorlen.h"

int main() {
    vorlen::engine::FileUtils::shared().setWritablePath("/tmp");
    return vorlen::engine::FileUtils::shared().getWritablePath() == "/tmp/" ? 0 : 1;
}
