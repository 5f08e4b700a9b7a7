#pragma once

#include <QImage>
#include <QString>

namespace zt {

// A contact's photo is refused before decoding when its header gives more pixels than this on
// a side, and its file when it is larger than this many bytes.
inline constexpr int kMaxPhotoSide = 8192;
inline constexpr qint64 kMaxPhotoBytes = 64 * 1024 * 1024;

// The picture of the file; a null image when there is none, the file cannot be read as a
// picture or it is too large.
QImage ReadContactPhoto(const QString &path);

// Copies the photo into the folder under its own name through the checked save routine and
// returns the copy's path. A file of that name already there is never written over: when it
// holds the same bytes it is the copy, otherwise the copy takes a free name ("name (2).jpg").
// A photo already in the folder is its own copy. Empty on failure, with the reason in
// `errorText`.
QString CopyPhotoToFolder(const QString &photo, const QString &folder, QString *errorText = nullptr);

} // namespace zt
