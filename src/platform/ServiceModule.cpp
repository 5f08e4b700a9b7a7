/*
 * Finds the service library, loads it and hands out the function table its entry point returns.
 * load() tries the candidate folders in order, and Services() keeps its result, a failure
 * included, for the rest of the run.
 */
#include "platform/ServiceModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <dlfcn.h>
#include <mutex>

#ifndef ZT_SERVICES_DIR
#define ZT_SERVICES_DIR ""
#endif

namespace zt {

namespace {

const ServiceModule *load()
{
    // Beside the program first (a build, a portable copy), then the installed one.
    const QString programDir
        = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    QStringList tried;
    for (const QString &dir : {programDir, QString::fromUtf8(ZT_SERVICES_DIR)}) {
        if (dir.isEmpty())
            continue;
        const QString path = QDir(dir).filePath(QString::fromLatin1(kServiceModuleFile));
        if (!QFileInfo::exists(path))
            continue;
        // RTLD_NOW makes unresolved symbols fail here, while the next folder can still be tried,
        // instead of at some later call.
        void *handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            tried << QString::fromLocal8Bit(::dlerror());
            continue;
        }
        // Kept loaded for the rest of the run: the services it made live that long.
        if (auto entry = reinterpret_cast<ServiceModuleEntry>(::dlsym(handle, ZT_SERVICE_MODULE_ENTRY)))
            return entry();
        tried << path + QStringLiteral(": no entry point");
        ::dlclose(handle);
    }
    // Reached when no folder gave an entry point; an empty list means the file was in neither
    // folder.
    qWarning("zentick: sounds, mail, the keyring and serial modems are not available: %s",
        qPrintable(tried.isEmpty()
                ? QStringLiteral("%1 was not found").arg(QString::fromLatin1(kServiceModuleFile))
                : tried.join(QStringLiteral("; "))));
    return nullptr;
}

} // namespace

const ServiceModule *Services()
{
    static std::once_flag once;
    static const ServiceModule *module = nullptr;
    // Threads that arrive during the first load wait here until module is set.
    std::call_once(once, [] { module = load(); });
    return module;
}

} // namespace zt
