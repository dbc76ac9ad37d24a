#pragma once

#include <QString>

namespace Firebird {
class IMaster;
class IProvider;
class IUtil;
} // namespace Firebird

namespace fb {

// The Firebird client library, loaded at run time. A library stays loaded until the
// process ends: the client keeps threads of its own that must not lose their code.
class ClientLibrary {
public:
    // The system's client library, used where the configured file does not exist.
    static constexpr const char* systemLibrary = "libfbclient.so.2";

    // Loads the library at `path`, or the system's library when no file exists there
    // (an empty path included). Throws fb::Error naming the path when the file cannot
    // be loaded or is not a Firebird client library.
    static ClientLibrary& load(const QString& path);

    // Ends the client's and the embedded engine's threads; call once before exiting.
    static void shutdownAll();

    Firebird::IMaster* master() const { return m_master; }
    Firebird::IProvider* provider() const { return m_provider; }
    Firebird::IUtil* util() const { return m_util; }
    // The file loaded, as a full path (the system's library too).
    QString path() const { return m_path; }

private:
    ClientLibrary() = default;
    QString m_path;
    Firebird::IMaster* m_master = nullptr;
    Firebird::IProvider* m_provider = nullptr;
    Firebird::IUtil* m_util = nullptr;
};

} // namespace fb
