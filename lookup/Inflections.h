// Inflection and derivation search: a word, the base forms that a fixed
// table of English suffix rules makes of it, shorter forms when nothing is
// found, and optionally the idioms that hold the word.
#pragma once

#include <string>

#include "lookup/SuffixRules.h"
#include "storage/Database.h"

namespace yomitor::lookup {

// All entries found for the word (lower-case a to z) and its candidate base
// forms, as one text of entry blocks; empty when nothing was found. With
// idioms, the headwords holding the word as a separate, space-delimited word
// follow (storage::HeadwordQueryKind::Idioms: the first ten, with ties). The
// connection is open on a dictionary; the recordset is closed and is closed
// again on a normal return. Nothing is caught: a failing statement or a
// Null headword or entry text raises ComponentError and the text so far is
// lost; std::invalid_argument when the word holds anything but a to z.
std::string FindWithInflections(storage::Connection& connection, storage::Recordset& recordset,
                                const std::string& word, bool withIdioms);

}  // namespace yomitor::lookup
