/*
 * Reads a contact's photo within limits on bytes and side length, and copies a photo into a folder
 * under a free name. Reading answers a failure with a null image, copying with an empty string and
 * a reason in errorText.
 */
#include "organiser/ContactPhoto.h"

#include "platform/FileSave.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace zt {

namespace {

// "name.jpg", then "name (2).jpg", "name (3).jpg" ...
QString candidate(const QString &folder, const QFileInfo &photo, int n)
{
    if (n == 1)
        return QDir(folder).filePath(photo.fileName());
    // The name is split at its first dot: "my.cat.jpg" with n = 2 becomes "my (2).cat.jpg".
    const QString suffix = photo.completeSuffix();
    const QString name = QStringLiteral("%1 (%2)").arg(photo.baseName()).arg(n);
    return QDir(folder).filePath(suffix.isEmpty() ? name : name + QLatin1Char('.') + suffix);
}

bool sameBytes(const QString &path, const QByteArray &bytes)
{
    QByteArray held;
    // A file that cannot be read counts as different, so the caller tries the next name.
    return ReadDataFile(path, bytes.size(), &held) && held == bytes;
}

} // namespace

QImage ReadContactPhoto(const QString &path)
{
    if (path.trimmed().isEmpty() || !QFileInfo(path).isFile() || QFileInfo(path).size() > kMaxPhotoBytes)
        return QImage();
    QImageReader reader(path);
    // The header gives the size before any pixel is decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxPhotoSide || size.height() > kMaxPhotoSide)
        return QImage();
    reader.setAutoTransform(true);
    QImage image;
    if (!reader.read(&image))
        return QImage();
    return image;
}

QString CopyPhotoToFolder(const QString &photo, const QString &folder, QString *errorText)
{
    QString error;
    const QFileInfo source(photo);
    // A photo already in the folder is used where it lies.
    if (source.absoluteDir() == QDir(folder))
        return source.absoluteFilePath();
    QByteArray bytes;
    if (!ReadDataFile(photo, kMaxPhotoBytes, &bytes, &error)) {
        if (errorText)
            *errorText = error;
        return QString();
    }
    for (int n = 1; n < 1000; ++n) {
        const QString target = candidate(folder, source, n);
        // exists() follows links and is false for a dangling one, so isSymLink() keeps that name
        // from being taken as free.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
            // Copying the same photo twice gives back the first copy.
            if (sameBytes(target, bytes))
                return target;
            continue;
        }
        SaveOptions options;
        options.privateFile = true;
        if (!SaveFile(target, bytes, &error, options)) {
            if (errorText)
                *errorText = error;
            return QString();
        }
        return target;
    }
    if (errorText)
        *errorText = QStringLiteral("no free file name for the photo");
    return QString();
}

} // namespace zt
