// Making a model from annotated sentences the test writes: read them
// (CoNLL-U), train, write the model file, read it back and tag; the
// figures of the evaluation; the word list made from WordNet's files.
#include <gtest/gtest.h>

#include <string>

#include "files/ComponentError.h"
#include "sense/Conllu.h"
#include "sense/Tagger.h"
#include "sense/TaggerEvaluation.h"
#include "sense/TaggerLexicon.h"
#include "sense/TaggerTraining.h"
#include "tests/support/TempFolder.h"

namespace yomitor::sense {
namespace {

// One CoNLL-U word line: ID, form, lemma, UPOS, XPOS, and the rest empty.
std::string Word(int id, const char* form, const char* upos, const char* xpos) {
    // The line ends here but the sentence does not: callers add an empty line after the last word.
    // All ten columns are written, since a line with too few is refused.
    return std::to_string(id) + "\t" + form + "\t_\t" + upos + "\t" + xpos + "\t_\t0\tdep\t_\t_\n";
}

// Sentences where "saw", "run" and "up" change their part of speech with
// their neighbours; a multi-word token line and an empty node among them.
std::string SmallTreebank() {
    // The four sentences hold 5, 5, 6 and 7 words, 23 in all. The counts expected in the tests
    // below rest on these numbers and on which tags occur where, so a change here has to be
    // carried over to them.
    std::string t;
    t += "# sent_id = 1\n# text = I saw the saw .\n";
    t += Word(1, "I", "PRON", "PRP") + Word(2, "saw", "VERB", "VBD") + Word(3, "the", "DET", "DT") +
         Word(4, "saw", "NOUN", "NN") + Word(5, ".", "PUNCT", ".") + "\n";
    t += "# text = the run was long .\n";
    t += Word(1, "the", "DET", "DT") + Word(2, "run", "NOUN", "NN") + Word(3, "was", "AUX", "VBD") +
         Word(4, "long", "ADJ", "JJ") + Word(5, ".", "PUNCT", ".") + "\n";
    t += "# text = we run up the hill .\n";
    t += Word(1, "we", "PRON", "PRP") + Word(2, "run", "VERB", "VBP") + Word(3, "up", "ADP", "IN") +
         Word(4, "the", "DET", "DT") + Word(5, "hill", "NOUN", "NN") + Word(6, ".", "PUNCT", ".") +
         "\n";
    t += "# text = I don't give it up .\n";
    // The line "2-3" spans the words 2 and 3, which follow with tags of their own. The line "6.1"
    // carries a full VERB tag, so a reader that took it for a word would learn a "give" that is
    // not in the text.
    t += Word(1, "I", "PRON", "PRP") + "2-3\tdon't\t_\t_\t_\t_\t_\t_\t_\t_\n" +
         Word(2, "do", "AUX", "VBP") + Word(3, "n't", "PART", "RB") +
         Word(4, "give", "VERB", "VB") + Word(5, "it", "PRON", "PRP") + Word(6, "up", "ADP", "RP") +
         "6.1\tgive\tgive\tVERB\tVB\t_\t_\t_\t_\t_\n" + Word(7, ".", "PUNCT", ".") + "\n";
    return t;
}

TrainingOptions SmallOptions() {
    TrainingOptions options;
    // The treebank has many words that occur once, so a higher minimum would drop the features
    // that tell its sentences apart.
    options.minFeatureCount = 1;  // every feature counts in so few sentences
    options.pruneBelow = 0;
    return options;
}

// The views do not own their text, so the sentence must outlive the returned list.
std::vector<std::string_view> Forms(const ConlluSentence& sentence) {
    std::vector<std::string_view> forms;
    for (const ConlluWord& w : sentence.words) forms.push_back(w.form);
    return forms;
}

// The annotated words are tagged as they stand, without the tokenizer, so a mismatch here comes
// from the model and not from the cuts. A failed ASSERT leaves only this helper; the calling test
// goes on.
void ExpectTagsItsOwnSentences(const Tagger& tagger, const std::vector<ConlluSentence>& sentences) {
    for (const ConlluSentence& s : sentences) {
        const auto tags = tagger.Tag(Forms(s));
        ASSERT_EQ(tags.size(), s.words.size());
        for (size_t i = 0; i < tags.size(); ++i) {
            EXPECT_EQ(UposName(tags[i].upos), s.words[i].upos)
                << s.text << " : " << s.words[i].form;
            EXPECT_EQ(tags[i].xpos, s.words[i].xpos) << s.text << " : " << s.words[i].form;
        }
    }
}

TEST(Conllu, ReadsTheWordsTheTagsBelongTo) {
    const auto sentences = ParseConllu(SmallTreebank());
    ASSERT_EQ(sentences.size(), 4u);
    EXPECT_EQ(sentences[0].text, "I saw the saw .");
    ASSERT_EQ(sentences[3].words.size(), 7u) << "the token line and the empty node are skipped";
    EXPECT_EQ(sentences[3].words[1].form, "do");
    EXPECT_EQ(sentences[3].words[2].form, "n't");
    EXPECT_EQ(sentences[3].words[5].xpos, "RP");
    // Windows line ends and no blank line at the very end.
    const auto crlf = ParseConllu("# text = a\r\n" + Word(1, "a", "DET", "DT") + "\r\n");
    ASSERT_EQ(crlf.size(), 1u);
    // A carriage return left on the line would make this "a\r".
    EXPECT_EQ(crlf[0].text, "a");
    EXPECT_EQ(crlf[0].words.at(0).xpos, "DT");
}

TEST(Conllu, RefusesLinesThatAreNoWords) {
    EXPECT_THROW(ParseConllu("1\tonly\tthree\n"), ComponentError);
    // This line has all ten columns, so it is the ID "x", which is no number, that must be
    // refused.
    EXPECT_THROW(ParseConllu("x\ta\t_\tDET\tDT\t_\t0\tdep\t_\t_\n"), ComponentError);
    // A file that cannot be read is an error and not an empty treebank.
    EXPECT_THROW(ReadConlluFile("/nonexistent/file.conllu"), ComponentError);
}

TEST(TaggerTraining, AModelWrittenAndReadBackTagsItsOwnSentences) {
    support::TempFolder folder;
    const auto sentences = ReadConlluFile(folder.Write("small.conllu", SmallTreebank()));
    TaggerModelData model = TrainTaggerModel(sentences, SmallOptions(), {}, {});
    const std::string path = folder.Write("small.model", FormatTaggerModel(model));
    // Loading from the written file, rather than using the model in memory, also puts the format
    // to the test: a weight or label lost in writing could show as a wrong tag below.
    const Tagger tagger = Tagger::Load(path);
    ExpectTagsItsOwnSentences(tagger, sentences);
    // The same data and options give the same file, byte for byte.
    const TaggerModelData again = TrainTaggerModel(sentences, SmallOptions(), {}, {});
    EXPECT_EQ(FormatTaggerModel(again), support::ReadBytes(path));
    // Another seed orders the sentences otherwise.
    TrainingOptions reseeded = SmallOptions();
    reseeded.seed = 7;
    // If the seed were ignored, both models would be the same bytes and this would fail.
    EXPECT_NE(FormatTaggerModel(TrainTaggerModel(sentences, reseeded, {}, {})),
              support::ReadBytes(path));
}

TEST(TaggerTraining, ASecondStageLearnsFromFirstStageLabelsOfUnseenParts) {
    const auto sentences = ParseConllu(SmallTreebank());
    TrainingOptions options = SmallOptions();
    options.stages = 2;
    options.folds = 2;
    const TaggerModelData model = TrainTaggerModel(sentences, options, {}, {});
    ASSERT_EQ(model.stages.size(), 2u);
    // The bytes are read without a file. Both stages have to survive the formatting for the tags
    // below to come from the whole model.
    const Tagger tagger = Tagger::FromBytes(FormatTaggerModel(model));
    ExpectTagsItsOwnSentences(tagger, sentences);
}

TEST(TaggerTraining, TheShippedModelLearnsTheHeldOutSentencesAndKeepsTheirTemperature) {
    const auto treebank = ParseConllu(SmallTreebank());
    // Only the first three sentences are trained on. The fourth is held out and is the one place
    // where "up" has the tag RP, so the first model cannot know that label.
    const std::vector<ConlluSentence> train(treebank.begin(), treebank.begin() + 3);
    std::vector<ConlluSentence> heldOut{treebank[3]};
    // The text has no empty line after its last word, so the end of the input has to close the
    // sentence for [0] to exist.
    heldOut.push_back(ParseConllu(Word(1, "we", "PRON", "PRP") + Word(2, "zorbed", "VERB", "VBD") +
                                  Word(3, ".", "PUNCT", "."))[0]);
    TaggerModelData measured = TrainTaggerModel(train, SmallOptions(), {}, {});
    // The temperature is fitted while the held-out sentences are still unseen by the model. It has
    // to be set before the retraining, which takes it over from the measured model; after that
    // these sentences would be training data and no longer a fair measure.
    measured.temperature = FitTemperature(Tagger(measured), heldOut);
    const TaggerModelData shipped = RetrainWithHeldOut(measured, train, heldOut, SmallOptions());
    EXPECT_EQ(shipped.temperature, measured.temperature);
    const Tagger before(measured);
    const Tagger after(shipped);
    EXPECT_FALSE(before.KnowsForm("zorbed"));
    // "zorbed" stands only in the held-out part, so knowing it shows that this part was really
    // learnt.
    EXPECT_TRUE(after.KnowsForm("zorbed"));
    EXPECT_GT(shipped.labels.size(), measured.labels.size()) << "RP is met in the held-out part";
    ExpectTagsItsOwnSentences(after, heldOut);
    ExpectTagsItsOwnSentences(after, train);
    // Made again, the same bytes.
    EXPECT_EQ(FormatTaggerModel(RetrainWithHeldOut(measured, train, heldOut, SmallOptions())),
              FormatTaggerModel(shipped));
}

TEST(TaggerTraining, RefusesSentencesWithNothingToLearn) {
    // The first word has an unknown universal tag and the second has no fine tag, so neither gives
    // a complete label. Parsing stands outside the EXPECT_THROW: it must accept these lines, and
    // the training must refuse them.
    const auto sentences = ParseConllu(Word(1, "a", "NOTATAG", "DT") + Word(2, "b", "DET", "_"));
    EXPECT_THROW(TrainTaggerModel(sentences, SmallOptions(), {}, {}), ComponentError);
}

TEST(TaggerTraining, FitsATemperatureThatMakesConfidentTagsRight) {
    const auto sentences = ParseConllu(SmallTreebank());
    const Tagger tagger(TrainTaggerModel(sentences, SmallOptions(), {}, {}));
    const float temperature = FitTemperature(tagger, sentences);
    EXPECT_GT(temperature, 0.0f);
    // With no sentences there is nothing to fit, and 1 is the neutral temperature that leaves the
    // confidences as they are.
    EXPECT_EQ(FitTemperature(tagger, {}), 1.0f);
}

TEST(TaggerEvaluation, CountsRightTagsKnownAndUnknownWords) {
    const auto sentences = ParseConllu(SmallTreebank());
    const Tagger tagger(TrainTaggerModel(sentences, SmallOptions(), {}, {}));
    // Evaluated on its own sentences plus one with a word it never saw.
    auto test = sentences;
    test.push_back(ParseConllu(Word(1, "we", "PRON", "PRP") + Word(2, "zorbed", "VERB", "VBD"))[0]);
    // The vocabulary comes from the training sentences and not from the extended test list;
    // otherwise "zorbed" would count as known.
    const auto vocabulary = Vocabulary(sentences);
    const TaggerAccuracy a = EvaluateTagger(tagger, test, &vocabulary);
    // The treebank's 23 words and the two added ones. "we" is known from the third sentence, which
    // leaves "zorbed" as the one unknown word.
    EXPECT_EQ(a.words, 25u);
    EXPECT_EQ(a.unknownWords, 1u);
    // This leaves room for one miss, as the tag of a made-up word is a guess.
    EXPECT_GE(a.uposRight, 24u);
    // The nouns are the second "saw", "run" in the second sentence, and "hill".
    EXPECT_EQ(a.perUpos.at("NOUN").gold, 3u);
    EXPECT_EQ(a.perUpos.at("NOUN").right, 3u);
    size_t banded = 0;
    for (size_t n : a.bandWords) banded += n;
    // Each word must fall into exactly one confidence band; a gap or an overlap between bands
    // would change the sum.
    EXPECT_EQ(banded, a.words);
    const std::string text = FormatAccuracy(a);
    EXPECT_NE(text.find("universal part of speech (UPOS)"), std::string::npos);
    EXPECT_NE(text.find("(1 of 1)"), std::string::npos);
}

TEST(TaggerEvaluation, ComparesTheTokenizerWithTheDataCuts) {
    // The data cuts "don't" into "do" and "n't" as the tokenizer does, and
    // keeps "e-mail" whole; a text that does not hold its words is left out.
    const auto sentences = ParseConllu(
        "# text = I don't e-mail.\n" + Word(1, "I", "PRON", "PRP") + Word(2, "do", "AUX", "VBP") +
        Word(3, "n't", "PART", "RB") + Word(4, "e-mail", "VERB", "VB") +
        Word(5, ".", "PUNCT", ".") + "\n# text = a-b\n" + Word(1, "a", "X", "X") +
        Word(2, "-", "PUNCT", "HYPH") + Word(3, "b", "X", "X") + "\n# text = other text\n" +
        Word(1, "x", "X", "X") + "\n");
    std::vector<std::string> differing;
    const TokenizerAgreement a =
        CompareTokenizer(sentences, [&](const std::string& gold, const std::string& ours) {
            differing.push_back(gold + " " + ours);
        });
    EXPECT_EQ(a.sentences, 2u);
    // The third sentence is skipped although an "x" occurs inside "other text": finding the letter
    // somewhere is not enough for a match. Its word is also missing from the token counts.
    EXPECT_EQ(a.skipped, 1u);
    EXPECT_EQ(a.sentencesExact, 1u);
    // The compared sentences give 5 + 3 annotated tokens. The tokenizer gives 5 + 1, and the 5 of
    // the first sentence are the ones both share.
    EXPECT_EQ(a.goldTokens, 8u);
    EXPECT_EQ(a.ourTokens, 6u);  // "a-b" stays whole
    EXPECT_EQ(a.sameTokens, 5u);
    ASSERT_EQ(differing.size(), 1u);
    // The annotated cut comes first and the tokenizer's second, each token between bars. The first
    // sentence agrees fully and so is not reported.
    EXPECT_EQ(differing[0], "|a|-|b| |a-b|");
}

TEST(TaggerLexicon, ListsWordNetsLemmasTheirInflectionsAndIrregularForms) {
    support::TempFolder wordnet;
    // The line starts with blanks, as WordNet's licence lines do. A reader that took the first
    // field of every line would list "1" as a lemma, which is checked below.
    const std::string licence = "  1 This software and database is being provided\n";
    wordnet.Write("index.noun", licence +
                                    "dog n 1 1 @ 1 0 02084071\ntake_off n 1 0 1 0 1\n"
                                    "box n 1 0 1 0 1\ncity n 1 0 1 0 1\n");
    wordnet.Write("index.verb",
                  licence + "stop v 1 0 1 0 1\nhope v 1 0 1 0 1\ncarry v 1 0 1 0 1\n");
    wordnet.Write("index.adj", licence + "big a 1 0 1 0 1\n");
    wordnet.Write("index.adv", licence + "quickly r 1 0 1 0 1\n");
    // An exception line gives the irregular form first and its base forms after it. "run", "child"
    // and "good" are in none of the index files here, so the irregular forms must be listed even
    // without their lemma.
    wordnet.Write("verb.exc", "ran run\ntook take\n");
    wordnet.Write("noun.exc", "children child\n");
    wordnet.Write("adj.exc", "better good well\n");
    // No adv.exc was written, and the reading must still succeed.
    const auto forms = ReadWordNetForms(wordnet.Path());
    struct Case {
        const char* form;
        uint8_t facts;
    };
    // The regular forms cover the spelling rules: "es" after x, y to "ies" or "ied", a doubled
    // consonant in "stopped" and "bigger", and the dropped e in "hoping".
    const Case kCases[] = {
        {"dog", kNounLemma},           {"dogs", kNounInflection},
        {"boxes", kNounInflection},    {"cities", kNounInflection},
        {"stop", kVerbLemma},          {"stops", kVerbInflection},
        {"stopped", kVerbInflection},  {"stopping", kVerbInflection},
        {"hoped", kVerbInflection},    {"hoping", kVerbInflection},
        {"carried", kVerbInflection},  {"carries", kVerbInflection},
        {"big", kAdjectiveLemma},      {"bigger", kAdjectiveInflection},
        {"quickly", kAdverbLemma},     {"ran", kVerbInflection},
        {"children", kNounInflection}, {"better", kAdjectiveInflection},
    };
    for (const Case& c : kCases) {
        const auto found = forms.find(c.form);
        // The entry has to exist before the next line reads through the iterator.
        ASSERT_NE(found, forms.end()) << c.form;
        // The facts are compared as a whole, so an extra one fails too: "stops" must not count as
        // a noun form, since "stop" is listed only as a verb.
        EXPECT_EQ(found->second, c.facts) << c.form;
    }
    EXPECT_EQ(forms.count("take_off"), 0u) << "multi-word lemmas are no word forms";
    EXPECT_EQ(forms.count("1"), 0u) << "the licence lines are no lemmas";

    // Kept to the forms of a word list, keyed for the model.
    std::vector<uint32_t> keys;
    std::vector<uint8_t> facts;
    // Both lists are filled side by side, one key and one facts value for each form kept.
    // "Stopped" matches nothing because the forms hold "stopped" in small letters, so two of the
    // three words remain.
    MakeWordList(forms, {"dog", "Stopped", "ran"}, keys, facts);
    ASSERT_EQ(keys.size(), 2u);
    const WordFactTable table(keys, facts);
    EXPECT_EQ(table.Facts("dog"), kNounLemma);
    EXPECT_EQ(table.Facts("ran"), kVerbInflection);
    // A word that is not in the table gives 0, no facts at all, and not an error.
    EXPECT_EQ(table.Facts("stopped"), 0) << "the word list holds another spelling";
    EXPECT_THROW(ReadWordNetForms(wordnet / "missing/"), ComponentError);
}

}  // namespace
}  // namespace yomitor::sense
