// The form rows of a dictionary: for every inflected form of every
// single-word, lower-case headword, one row per base keyed by the form,
// whose entry opens with "took → take（過去形）" (English-Japanese) or
// "took → take (past tense)" (English-English) and goes on with the base's
// own entry. The forms come from WordNet's exception lists, the irregular
// verb table and the regular inflections of each part of speech the
// headword has in WordNet's index or in its own dictionary.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "dictionaries/DictionaryTable.h"
#include "dictionaries/Inflector.h"
#include "dictionaries/WordnetLexicon.h"

namespace yomitor::dictionaries {

struct FormSources {
    const WordnetLexicon& lexicon;
    const std::map<std::string, IrregularVerb>& irregularVerbs;
    // Parts of speech the dictionary itself gives its headwords (FreeDict's).
    std::map<std::string, PosSet> ownPartsOfSpeech;
};

struct BaseOfForm {
    std::string base;
    KindSet kinds = 0;
    bool irregular = false;  // from the exception lists or the irregular table
};

// The forms of the bases (lower-case letter words), each with its bases in
// the order their rows come: the base met more often in WordNet's tagged
// texts (in the form's part of speech) first, then forms from the exception
// lists and the irregular table before regular ones, then by base.
// Left out: a form equal to its base; regular forms of bases shorter than
// three letters, but for the verb forms of those in the irregular table
// ("does", "going");
// regular forms of a kind that the exception lists or the table already
// give the base ("taked" beside "took"); and a form that is a headword of
// its own and met more often in the tagged texts than its base ("number"
// is no comparative of "numb" here).
std::map<std::string, std::vector<BaseOfForm>> FormsOfBases(const std::set<std::string>& bases,
                                                            const FormSources& sources);

// The form rows for the dictionary's rows (which must not hold form rows
// yet): the base's entry text is the text of every row whose headword is
// the base, in the rows' order, joined by CR LF. Rows that would only push
// real headwords out of the five rows of a prefix match are not made: a
// form of one base that the lookup's suffix rules already carry back to it
// ("covered" finds "cover"), and a regular form that is a headword of its
// own ("interesting"), whose own entry the lookup shows first. Irregular
// forms that are headwords ("saw", "left") get their form row first.
std::vector<DictionaryRow> MakeFormRows(const std::vector<DictionaryRow>& rows,
                                        const FormSources& sources, bool japanese);

}  // namespace yomitor::dictionaries
