#pragma once

#include "util/music_key.h"

#include <QString>

// The line that heads a song's sheet, on screen and on paper: its key, capo, tempo and time
// signature, each only when it is known.
namespace SongHeading {

// 「キー G → A・カポ 2（G の形）・テンポ 120・4/4」: for the top of the first page and the paper's
// header. Empty when nothing is known.
QString text(const SheetKey &key, int tempo, const QString &timeSignature);

// 「G → A・カポ 2・テンポ 120・4/4」: the same, shorter, for the viewers' bottom bar (the key's
// name without the word, the capo without the shapes).
QString compactText(const SheetKey &key, int tempo, const QString &timeSignature);

// "name - artist", or the name alone when the song has no artist (blank counts as none): the
// title of a sheet on screen and on paper.
QString title(const QString &name, const QString &artist);

// 「テンポ 120」; empty for a tempo that is not known (0).
QString tempoText(int tempo);

} // namespace SongHeading
