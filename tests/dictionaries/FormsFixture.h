// A small WordNet database folder written by the tests (index files,
// exception lists and tag counts), for the form rows' tests.
#pragma once

#include <string>

#include "DictbuildFixtures.h"

namespace yomitor::dictionaries::testing {

// Writes index.{noun,verb,adj,adv}, {noun,verb,adj,adv}.exc and
// cntlist.rev into the folder: a few verbs, nouns and adjectives with the
// irregular forms the tests look for, and tag counts that make "number" a
// word of its own rather than a comparative of "numb".
inline void WriteWordnetFixture(const std::string& folder) {
    const std::string licence = "  1 This software and database is being provided to you\n";
    support::WriteBytes(
        folder + "/index.noun",
        licence +
            "child n 1 0 1 0 00000001\ncat n 1 0 1 0 00000002\nbox n 1 0 1 0 0\n"
            "it n 1 0 1 0 0\nwa n 1 0 1 0 0\nnumber n 1 0 1 0 0\nfound n 1 0 1 0 0\n"
            "take_off n 1 0 1 0 0\n");
    support::WriteBytes(folder + "/index.verb",
                        licence +
                            "take v 1 0 1 0 0\nstop v 1 0 1 0 0\npass v 1 0 1 0 0\n"
                            "let v 1 0 1 0 0\nfind v 1 0 1 0 0\nfound v 1 0 1 0 0\n"
                            "carry v 1 0 1 0 0\nmake v 1 0 1 0 0\ninterest v 1 0 1 0 0\n");
    support::WriteBytes(folder + "/index.adj",
                        licence +
                            "good a 1 0 1 0 0\ntall a 1 0 1 0 0\nhappy a 1 0 1 0 0\n"
                            "numb a 1 0 1 0 0\nbeautiful a 1 0 1 0 0\nbig a 1 0 1 0 0\n");
    support::WriteBytes(folder + "/index.adv", licence + "well r 1 0 1 0 0\n");
    support::WriteBytes(folder + "/noun.exc",
                        "children child\nmice mouse\nteeth-marks tooth-mark\n");
    support::WriteBytes(folder + "/verb.exc",
                        "took take\ntaken take\nstopped stop\nstopping stop\nfound find\n");
    support::WriteBytes(folder + "/adj.exc",
                        "better good well\nbest good well\nbigger big\nbiggest big\n");
    support::WriteBytes(folder + "/adv.exc", "better well\nbest well\n");
    support::WriteBytes(
        folder + "/cntlist.rev",
        "number%1:07:00:: 1 200\nnumb%5:00:00:unfeeling:00 1 2\nfind%2:40:00:: 1 90\n"
        "found%2:36:00:: 1 10\ngood%3:00:01:: 1 50\nwell%4:02:00:: 1 40\n"
        "well%3:00:01:: 1 5\n");
}

}  // namespace yomitor::dictionaries::testing
