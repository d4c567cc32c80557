#include "characterlocale.h"

#ifndef _WIN32
#include <clocale>
#include <cstdlib>
#include <langinfo.h>
#include <string>
#include <strings.h>
#endif

namespace photometer::app {

#ifndef _WIN32
namespace {

bool utf8Characters()
{
    const char* codeset = nl_langinfo(CODESET);
    return strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0;
}

// The categories LC_ALL stands for, each of which then takes its value.
constexpr const char* otherCategories[] = {
    "LC_COLLATE", "LC_MESSAGES", "LC_MONETARY",  "LC_NUMERIC",     "LC_TIME",          "LC_PAPER",
    "LC_NAME",    "LC_ADDRESS",  "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"};

} // namespace
#endif

void chooseUtf8Characters()
{
#ifndef _WIN32
    if (!std::setlocale(LC_ALL, "") || utf8Characters())
        return; // a locale that does not exist is Qt's to report
    std::string name = std::setlocale(LC_CTYPE, nullptr);
    name = name.substr(0, name.find_first_of(".@"));
    std::string chosen;
    for (const std::string& candidate :
         {name + ".UTF-8", std::string("C.UTF-8"), std::string("C.utf8")}) {
        if (std::setlocale(LC_CTYPE, candidate.c_str()) && utf8Characters()) {
            chosen = candidate;
            break;
        }
    }
    if (chosen.empty())
        return;
    if (const char* all = std::getenv("LC_ALL"); all && *all) {
        const std::string everything = all;
        for (const char* category : otherCategories)
            setenv(category, everything.c_str(), 1);
        unsetenv("LC_ALL");
    }
    setenv("LC_CTYPE", chosen.c_str(), 1);
#endif
}

} // namespace photometer::app
