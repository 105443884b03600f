// One DOS drive mapped to a host folder (--drive X=DIR).
#pragma once

#include <string>

namespace somarik::host {

struct DriveMap {
    char letter;  // 'A' to 'Z'
    std::string folder;
};

}  // namespace somarik::host
