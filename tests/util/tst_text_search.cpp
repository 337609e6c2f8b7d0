/*
 * Checks the song search from normalising text to listing rows. A song's name, artist and source
 * become one byte key through searchKey, a query becomes a list of words through queryWords, and
 * matches asks that every word occur in the key. On top of that, matchingRows lists the rows
 * found, narrows tells whether a new query can only shrink the previous result, and PieceSearch
 * gives the same answer for a text fed in pieces. Both sides have to be normalised in the same
 * way, or equal text would not compare equal.
 */
#include "util/text_search.h"

#include <QTest>

using namespace TextSearch;

class TestTextSearch : public QObject
{
    Q_OBJECT

private slots:
    void findsSongs_data();
    void findsSongs();
    void splitsQueriesIntoWords_data();
    void splitsQueriesIntoWords();
    void narrowsOnlyWhenTypedOn_data();
    void narrowsOnlyWhenTypedOn();
    void listsMatchingRowsInOrder();
    void searchesAPieceAtATime_data();
    void searchesAPieceAtATime();
    void endsPiecesWhereNothingComposes();
};

void TestTextSearch::findsSongs_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("artist");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("found");

    // Holds chords, a directive and Japanese words on separate lines, so one source serves the
    // rows about chord names, kanji and line borders.
    const QString sheet = QStringLiteral("{comment: intro}\n[Am7|D7][F#m7b5|B7]\n[nextpage]\nサビ 転調\n");
    QTest::newRow("empty query finds every song") << "" << "Song" << "" << "" << true;
    // U+3000, the ideographic space, separates words like an ordinary one, so no word is left and
    // nothing can fail to match.
    QTest::newRow("only spaces find every song") << " \u3000 " << "Song" << "" << "" << true;
    QTest::newRow("letter case") << "sAkUrA" << "SAKURA dreams" << "" << "" << true;
    // This row and the next swap the sides, so folding the width of the query alone, or of the
    // name alone, would fail one of them.
    QTest::newRow("full-width query, half-width name") << "ＡＢＣ" << "abc" << "" << "" << true;
    QTest::newRow("half-width name, full-width query") << "abc" << "ＡＢＣ" << "" << "" << true;
    QTest::newRow("letters beyond ASCII fold too") << "ärzte ΣΟΦΙΑ" << "Die ÄRZTE" << "σοφια" << "" << true;
    QTest::newRow("hiragana finds katakana") << "さくら" << "サクラ" << "" << "" << true;
    QTest::newRow("katakana finds hiragana") << "サクラ" << "さくら" << "" << "" << true;
    // In half width the voiced mark is a character of its own, so two characters have to become
    // the one in the query.
    QTest::newRow("half-width katakana with voiced mark") << "ガ" << "ｶﾞｰﾃﾞﾝ" << "" << "" << true;
    // The key must hold voiced kana composed. Split into a plain kana and a mark, the name would
    // contain the query.
    QTest::newRow("voiced and plain kana differ") << "か" << "ガーデン" << "" << "" << false;
    QTest::newRow("kanji are compared as they are") << "転調" << "" << "" << sheet << true;
    QTest::newRow("artist") << "Hikaru" << "First Love" << "宇多田 Hikaru" << "" << true;
    QTest::newRow("chord name in the source") << "F#m7b5" << "Song" << "" << sheet << true;
    QTest::newRow("full-width chord name") << "Ｆ＃ｍ７ｂ５" << "Song" << "" << sheet << true;
    QTest::newRow("every word must be found") << "sakura 転調" << "Sakura" << "" << sheet << true;
    QTest::newRow("words in different fields") << "first 宇多田" << "First Love" << "宇多田" << "" << true;
    QTest::newRow("one word missing") << "sakura blues" << "Sakura" << "" << sheet << false;
    QTest::newRow("ideographic space splits words") << "サクラ\u3000ＦＩＲＳＴ" << "さくら" << "first" << "" << true;
    // A word may end in the middle of a longer one: "dm" is found in "Dm7".
    QTest::newRow("Japanese and Latin in one word") << "さびdm" << "サビDm7" << "" << "" << true;
    // The name ends with "Love" and the artist begins with the rest of the word, so fields joined
    // with nothing between them would match.
    QTest::newRow("a word does not span two fields") << "love宇多田" << "First Love" << "宇多田" << "" << false;
    // "intro" and "Am7" are parted only by a brace, a line break and a bracket, which must not be
    // dropped from the key.
    QTest::newRow("a word does not span lines of the source") << "introam7" << "" << "" << sheet << false;
    QTest::newRow("nothing matches") << "zzz" << "Sakura" << "Artist" << sheet << false;
}

void TestTextSearch::findsSongs()
{
    QFETCH(QString, query);
    QFETCH(QString, name);
    QFETCH(QString, artist);
    QFETCH(QString, source);
    QFETCH(bool, found);
    QCOMPARE(matches(searchKey(name, artist, source), queryWords(query)), found);
}

void TestTextSearch::splitsQueriesIntoWords_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("words");

    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("runs of mixed spaces") << " a \t b\u3000\u3000c " << QStringList{"a", "b", "c"};
    // Words come out in lower case, half-width Latin and hiragana, the form the keys have to
    // share.
    QTest::newRow("normalised") << "ＡＢ　カナ" << QStringList{"ab", "かな"};
}

void TestTextSearch::splitsQueriesIntoWords()
{
    QFETCH(QString, query);
    QFETCH(QStringList, words);
    QCOMPARE(queryWords(query), words);
}

void TestTextSearch::narrowsOnlyWhenTypedOn_data()
{
    QTest::addColumn<QStringList>("previous");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<bool>("narrowed");

    QTest::newRow("a letter typed on") << QStringList{"sak"} << QStringList{"saku"} << true;
    QTest::newRow("a word added") << QStringList{"sak"} << QStringList{"sak", "am"} << true;
    // Songs with "sak" but not "saku" are missing from the previous result, so every row has to be
    // searched again.
    QTest::newRow("a letter erased") << QStringList{"saku"} << QStringList{"sak"} << false;
    QTest::newRow("a word replaced") << QStringList{"sak"} << QStringList{"fir"} << false;
    // No words had found every song, so any query can only narrow that.
    QTest::newRow("from no words") << QStringList() << QStringList{"a"} << true;
}

void TestTextSearch::narrowsOnlyWhenTypedOn()
{
    QFETCH(QStringList, previous);
    QFETCH(QStringList, words);
    QFETCH(bool, narrowed);
    // The new words come first and the previous ones second; swapped, the typed and the erased
    // letter would change places.
    QCOMPARE(narrows(words, previous), narrowed);
}

void TestTextSearch::listsMatchingRowsInOrder()
{
    // Row 2 has an empty key, unlike a song with empty fields, whose key is made by searchKey.
    const QList<QByteArray> keys{searchKey(u"ｻｸﾗ", u"", u""), searchKey(u"Blue", u"", u""), QByteArray(),
                              searchKey(u"さくら", u"", u"[Am]"), searchKey(u"Green", u"", u"[Am]")};
    const QStringList words = queryWords(u"サクラ");
    QCOMPARE(matchingRows(keys, words), (QList<int>{0, 3}));
    QCOMPARE(matchingRows(keys, queryWords(u"am")), (QList<int>{3, 4}));
    // A row not computed yet is not shown; no words find every computed row.
    QCOMPARE(matchingRows(keys, {}), (QList<int>{0, 1, 3, 4}));
    // Row 0 matches as well but is not a candidate, so only row 3 may come back.
    const QList<int> candidates{1, 3, 4};
    QCOMPARE(matchingRows(keys, words, &candidates), QList<int>{3});
}

void TestTextSearch::searchesAPieceAtATime_data()
{
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("found");

    QTest::newRow("word in one piece") << QStringList{"[C]la la\n", "farewell\n"} << "FAREWELL" << true;
    QTest::newRow("word across two pieces") << QStringList{"[C]fare", "well\n"} << "farewell" << true;
    // No two neighbouring pieces hold the whole word, so what is carried over has to grow across
    // more than one piece.
    QTest::newRow("word across three pieces") << QStringList{"fa", "re", "well"} << "farewell" << true;
    QTest::newRow("kana across pieces") << QStringList{"[Am]サク", "ラ"} << "さくら" << true;
    QTest::newRow("full width across pieces") << QStringList{"ＦＡＲ", "ＥＷＥＬＬ"} << "farewell" << true;
    // A word once found stays found, and the order in the text need not be that of the query.
    QTest::newRow("words in different pieces") << QStringList{"one", " two"} << "two one" << true;
    QTest::newRow("one word missing") << QStringList{"one", " two"} << "two three" << false;
    // The space at the end of the first piece belongs to the text and keeps the two halves apart.
    QTest::newRow("pieces are not words") << QStringList{"fare ", "well"} << "farewell" << false;
}

void TestTextSearch::searchesAPieceAtATime()
{
    QFETCH(QStringList, pieces);
    QFETCH(QString, query);
    QFETCH(bool, found);

    TextSearch::PieceSearch search(TextSearch::queryWords(query));
    for (const QString &piece : pieces)
        search.feed(piece.toUtf8());
    QCOMPARE(search.foundAll(), found);
    // The same answer as the whole text's key.
    QCOMPARE(TextSearch::matches(TextSearch::searchKey({}, {}, pieces.join(QString())), TextSearch::queryWords(query)),
             found);
}

void TestTextSearch::endsPiecesWhereNothingComposes()
{
    // Before the last ASCII character: "e" + a combining accent would compose into "é".
    QCOMPARE(TextSearch::pieceEnd(QByteArrayView("ab caf\xc3\xa9")), 5);
    // The final "b" is held back, since the next piece could begin with a mark that composes with
    // it.
    QCOMPARE(TextSearch::pieceEnd(QByteArrayView("ab")), 1);
    // Lyrics only: after the last whole character (each is three bytes).
    QCOMPARE(TextSearch::pieceEnd(QString::fromUtf16(u"さくらさ").toUtf8()), 9);
    // The fourth character has lost its last byte, so the cut is at 3 * 3 = 9. The line above also
    // expects 9 with all 12 bytes there: the last character waits for the next piece even when it
    // is complete.
    QCOMPARE(TextSearch::pieceEnd(QString::fromUtf16(u"さくらさ").toUtf8().chopped(1)), 9);
    // Nothing to cut at.
    QCOMPARE(TextSearch::pieceEnd(QByteArrayView("a")), 0);
    // The UTF-8 and the UTF-16 way must agree to the byte, as keys and query words are compared
    // with each other.
    QCOMPARE(TextSearch::normalizedUtf8("Ab Ｃ"), TextSearch::normalized(u"Ab Ｃ").toUtf8());
    QCOMPARE(TextSearch::normalizedUtf8("[F#m7] WALK"), QByteArray("[f#m7] walk"));
}

// No application object is created; nothing here needs an event loop.
QTEST_APPLESS_MAIN(TestTextSearch)
#include "tst_text_search.moc"
