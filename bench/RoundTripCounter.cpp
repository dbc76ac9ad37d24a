#include "bench/RoundTripCounter.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace bench {

namespace {

void noDelay(int socket)
{
    const int on = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

bool writeAll(int socket, const char* data, ssize_t size)
{
    while (size > 0) {
        const ssize_t n = send(socket, data, size_t(size), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

RoundTripCounter::RoundTripCounter(const QString& host, quint16 port)
    : m_host(host)
    , m_serverPort(port)
{
    if (pipe(m_stop) != 0)
        throw std::runtime_error("pipe");
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || listen(m_listener, 16) != 0 || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("Počítadlo obrátek nemůže naslouchat na 127.0.0.1.");
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread([this] { accept(); });
}

RoundTripCounter::~RoundTripCounter()
{
    close(m_stop[1]);
    m_acceptor.join();
    for (std::thread& t : m_relays)
        t.join();
    close(m_listener);
    close(m_stop[0]);
}

int RoundTripCounter::connectToServer() const
{
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const QByteArray host = m_host.toUtf8();
    const QByteArray service = QByteArray::number(m_serverPort);
    if (getaddrinfo(host.constData(), service.constData(), &hints, &found) != 0)
        return -1;
    int server = -1;
    for (addrinfo* a = found; a && server < 0; a = a->ai_next) {
        server = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (server >= 0 && connect(server, a->ai_addr, a->ai_addrlen) != 0) {
            close(server);
            server = -1;
        }
    }
    freeaddrinfo(found);
    return server;
}

void RoundTripCounter::accept()
{
    for (;;) {
        pollfd fds[2] = { { m_listener, POLLIN, 0 }, { m_stop[0], POLLIN, 0 } };
        if (poll(fds, 2, -1) < 0 && errno == EINTR)
            continue;
        if (fds[1].revents)
            return;
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        const int server = connectToServer();
        if (server < 0) {
            close(client);
            continue;
        }
        noDelay(client);
        noDelay(server);
        ++m_open;
        std::lock_guard lock(m_mutex);
        m_relays.emplace_back([this, client, server] { relay(client, server); });
    }
}

void RoundTripCounter::relay(int client, int server)
{
    // The client has the word until the server answers; its next word is a new round trip.
    bool clientSpeaking = false;
    char buffer[65536];
    for (;;) {
        pollfd fds[3] = { { client, POLLIN, 0 }, { server, POLLIN, 0 }, { m_stop[0], POLLIN, 0 } };
        if (poll(fds, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[2].revents)
            break;
        if (fds[0].revents) {
            const ssize_t n = recv(client, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            if (!clientSpeaking) {
                clientSpeaking = true;
                ++m_roundTrips;
            }
            if (!writeAll(server, buffer, n))
                break;
        }
        if (fds[1].revents) {
            const ssize_t n = recv(server, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            clientSpeaking = false;
            if (!writeAll(client, buffer, n))
                break;
        }
    }
    close(client);
    close(server);
    --m_open;
}

void RoundTripCounter::waitForOpenConnections(int count) const
{
    for (int i = 0; i < 5000 && m_open.load() > count; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace bench
