#include "platform/fb/ClientLibrary.h"

#include "platform/fb/FbStatus.h"

#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>
#include <map>
#include <memory>

namespace fb {

namespace {

using MasterEntry = Firebird::IMaster* (*)();

std::map<QString, std::unique_ptr<ClientLibrary>>& loaded()
{
    static std::map<QString, std::unique_ptr<ClientLibrary>> libraries;
    return libraries;
}

QString dlErrorText()
{
    const char* e = dlerror();
    return e ? QString::fromLocal8Bit(e) : QString();
}

// The file the dynamic loader took the library from: for the system's library, the path
// it found through its search, not the bare name.
QString loadedFrom(const void* symbol, const QString& fallback)
{
    Dl_info info {};
    if (dladdr(symbol, &info) == 0 || !info.dli_fname || !*info.dli_fname)
        return fallback;
    return QFileInfo(QFile::decodeName(info.dli_fname)).absoluteFilePath();
}

} // namespace

QString detail::Status::text() const
{
    char buffer[4096];
    m_client.util()->formatStatus(buffer, sizeof buffer, m_raw);
    return QString::fromUtf8(buffer).trimmed();
}

QList<long> detail::Status::codes() const
{
    QList<long> result;
    const intptr_t* v = m_raw->getErrors();
    while (v && *v != isc_arg_end) {
        if (*v == isc_arg_gds)
            result << long(v[1]);
        // A counted string takes a length and a pointer, every other argument one value.
        v += *v == isc_arg_cstring ? 3 : 2;
    }
    return result;
}

ClientLibrary& ClientLibrary::load(const QString& path)
{
    const bool useConfigured = !path.isEmpty() && QFileInfo(path).isFile();
    const QString file = useConfigured ? QFileInfo(path).absoluteFilePath() : QString::fromLatin1(systemLibrary);
    auto& libraries = loaded();
    if (auto it = libraries.find(file); it != libraries.end()) {
        if (!it->second->m_provider) // shut down before: the dispatcher starts anew
            it->second->m_provider = it->second->m_master->getDispatcher();
        return *it->second;
    }

    void* handle = dlopen(file.toLocal8Bit().constData(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle)
        throw Error(QStringLiteral("Knihovnu klienta Firebird „%1“ nelze načíst: %2").arg(file, dlErrorText()));
    auto entry = reinterpret_cast<MasterEntry>(dlsym(handle, "fb_get_master_interface"));
    if (!entry) {
        dlclose(handle);
        throw Error(
            QStringLiteral("Soubor „%1“ není knihovna klienta Firebird (chybí fb_get_master_interface).").arg(file));
    }

    std::unique_ptr<ClientLibrary> lib(new ClientLibrary);
    lib->m_path = loadedFrom(reinterpret_cast<const void*>(entry), file);
    lib->m_master = entry();
    lib->m_provider = lib->m_master->getDispatcher();
    lib->m_util = lib->m_master->getUtilInterface();
    return *libraries.emplace(file, std::move(lib)).first->second;
}

void ClientLibrary::shutdownAll()
{
    for (auto& [file, lib] : loaded()) {
        if (!lib->m_provider)
            continue;
        detail::Status status(*lib);
        lib->m_provider->shutdown(&status, 5000, fb_shutrsn_app_stopped);
        lib->m_provider->release();
        lib->m_provider = nullptr;
    }
}

} // namespace fb
