#pragma once

#include <QString>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace bench {

// A TCP relay between Firebird clients and a server that counts round trips: each time a
// client speaks after the server has answered it is one more. Counting on the wire sees
// what any client sends (our layer, isql, Qt's driver, the program), deferred and batched
// packets included. Relaying adds latency, so nothing timed goes through it.
class RoundTripCounter {
public:
    // Listens on 127.0.0.1 at a free port and relays every connection to host:port.
    RoundTripCounter(const QString& host, quint16 port);
    ~RoundTripCounter();
    RoundTripCounter(const RoundTripCounter&) = delete;
    RoundTripCounter& operator=(const RoundTripCounter&) = delete;

    quint16 port() const { return m_port; }
    // Round trips of all connections so far.
    qint64 roundTrips() const { return m_roundTrips.load(); }
    int openConnections() const { return m_open.load(); }
    // Waits (a few seconds at most) until no more than `count` connections are open: a
    // program that has ended may still have its last words in flight.
    void waitForOpenConnections(int count) const;

private:
    void accept();
    void relay(int client, int server);
    int connectToServer() const;

    QString m_host;
    quint16 m_serverPort;
    quint16 m_port = 0;
    int m_listener = -1;
    // Closing the write end wakes every relay: the read end then reports its end.
    int m_stop[2] = { -1, -1 };
    std::atomic<qint64> m_roundTrips { 0 };
    std::atomic<int> m_open { 0 };
    std::mutex m_mutex;
    std::vector<std::thread> m_relays;
    std::thread m_acceptor;
};

} // namespace bench
