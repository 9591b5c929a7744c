// Linkage files of a small father-son case for the engine-files command.
#pragma once

#include <string>

#include "support/temp_folder.h"

namespace relatix::testing {

// Two families typed at 20 markers, ten on each of chromosomes 1 and 2: a father
// and son (mother untyped) and two unrelated men typed like them.
inline void writeDuoFiles(const TempFolder& folder) {
    std::string dat, map = "CHROMOSOME MARKER POSITION\n", map2 = map, freq, toyFather, toySon;
    for (int m = 0; m < 20; ++m) {
        const std::string name = "D" + std::to_string(m + 1);
        dat += "M " + name + "\n";
        map += (m < 10 ? "1 " : "2 ") + name + " " + std::to_string((m % 10) * 10) + "\n";
        map2 += std::to_string(m + 1) + " " + name + " 0\n";
        freq += "M " + name + "\nA 10 0.8\nA 11 0.2\n";
        toyFather += " 10 10";
        toySon += " 10 11";
    }
    std::string untyped;
    for (int m = 0; m < 20; ++m) untyped += " 0 0";
    folder.write("duo.dat", dat);
    folder.write("duo.map", map);
    folder.write("unlinked.map", map2);
    folder.write("duo.freq", freq);
    folder.write("duo.ped", "duo 1 0 0 1" + toyFather + "\nduo 2 0 0 2" + untyped +
                                "\nduo 3 1 2 1" + toySon + "\npair 1 0 0 1" + toyFather +
                                "\npair 3 0 0 1" + toySon + "\n");
}

}  // namespace relatix::testing
