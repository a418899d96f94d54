// A writer killed at random moments loses none of the writes whose call had returned.
#include "propdb_fixture.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <set>
#include <thread>

using namespace propdb_test;

namespace {

// The child mounts this file with OPEN_ALWAYS, and the parent mounts it with OPEN_EXISTING after
// each kill. The file is not removed between rounds, so earlier rounds' records stay in it.
constexpr const wchar_t* kVolume = L"\\My Documents\\Crash.vol";
constexpr CEPROPID kSerial = Id(1, CEVT_UI4);

// Sent raw through the pipe. Child and parent are the same program after fork, so both sides read
// the same layout.
struct Reported {
    CEOID oid;
    DWORD serial;
};

std::wstring TextFor(DWORD serial) { return L"entry " + std::to_wstring(serial); }
// The text and blob follow from the serial alone, so the parent can check the contents from the
// reported serial. Serial 27 gives 48 copies of 'b'.
std::string BlobFor(DWORD serial) { return std::string(48, static_cast<char>('a' + serial % 26)); }

// The child: writes records one call at a time and reports each returned write on `out`.
[[noreturn]] void WriteUntilKilled(int out, DWORD firstSerial) {
    CEGUID volume{};
    if (!CeMountDBVol(&volume, kVolume, OPEN_ALWAYS)) ::_exit(2);
    CEOID db = 0;
    // Fails when "Log" does not exist yet; it is then created with kSerial as its only sort order
    // and opened by the returned id.
    HANDLE h = CeOpenDatabaseEx(&volume, &db, L"Log", kSerial, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        CEDBASEINFO info{};
        info.dwFlags = CEDB_VALIDNAME | CEDB_VALIDSORTSPEC;
        wcscpy(info.szDbaseName, L"Log");
        info.wNumSortOrder = 1;
        info.rgSortSpecs[0] = {kSerial, 0};
        db = CeCreateDatabaseEx(&volume, &info);
        h = CeOpenDatabaseEx(&volume, &db, nullptr, kSerial, 0, nullptr);
    }
    if (h == INVALID_HANDLE_VALUE) ::_exit(3);
    for (DWORD serial = firstSerial;; ++serial) {
        std::wstring text = TextFor(serial);
        std::string blob = BlobFor(serial);
        std::vector<CEPROPVAL> values{Ui4(1, serial), Text(2, text.c_str()), Blob(3, blob)};
        // A write is reported only after its call returned a non-zero oid. A kill between the call
        // and the pipe write leaves a stored record that was never reported.
        Reported r{CeWriteRecordProps(h, 0, 3, values.data()), serial};
        if (!r.oid || ::write(out, &r, sizeof r) != sizeof r) ::_exit(4);
    }
}

TEST(CrashTest, EveryReturnedWriteSurvivesAKill) {
    std::random_device seed;
    unsigned seedValue = seed();
    SCOPED_TRACE("seed " + std::to_string(seedValue));
    std::mt19937 random(seedValue);
    std::vector<Reported> all;

    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        // The volume is not mounted in this process while it forks, so the child shares nothing.
        pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeFds[0]);
            // Each round's serials start at round * 1000000, so rounds do not reuse serials.
            WriteUntilKilled(pipeFds[1], static_cast<DWORD>(round) * 1000000);
        }
        ::close(pipeFds[1]);
        // The kill falls somewhere in the stream of writes, once the first one is through.
        Reported r;
        // Blocks until the first write is reported, so the kill always follows at least one
        // returned write.
        bool started = ::read(pipeFds[0], &r, sizeof r) == sizeof r;
        if (started) all.push_back(r);
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(20, 120)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A writer that ends by itself exits with 2 to 4, which fails this check and shows the
        // status.
        ASSERT_TRUE(started && WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
        while (::read(pipeFds[0], &r, sizeof r) == sizeof r) all.push_back(r);
        ::close(pipeFds[0]);

        CEGUID volume{};
        ASSERT_TRUE(CeMountDBVol(&volume, kVolume, OPEN_EXISTING)) << GetLastError();
        {
            CEOID db = 0;
            Db h(CeOpenDatabaseEx(&volume, &db, L"Log", kSerial, 0, nullptr));
            ASSERT_NE(h.get(), INVALID_HANDLE_VALUE);
            std::vector<CEOID> stored = Walk(h);
            // More records can be stored than reported, because unreported writes may have landed.
            EXPECT_GE(stored.size(), all.size());
            for (const auto& w : all) {
                // The list holds every round so far, so each later recovery checks earlier writes
                // again.
                ASSERT_EQ(CeSeekDatabase(h, CEDB_SEEK_CEOID, w.oid, nullptr), w.oid) << "lost write " << w.serial;
                std::vector<Prop> props;
                ASSERT_EQ(Read(h, props), w.oid);
                ASSERT_EQ(props.size(), 3u);
                EXPECT_EQ(props[0].val.ulVal, w.serial);
                EXPECT_EQ(props[1].text, TextFor(w.serial));
                EXPECT_EQ(props[2].blob, BlobFor(w.serial));
            }
        }
        ASSERT_TRUE(CeUnmountDBVol(&volume));
    }

    // Checked across all rounds, so an id handed out again after a kill shows up here.
    std::set<CEOID> distinct;
    for (const auto& w : all) distinct.insert(w.oid);
    EXPECT_EQ(distinct.size(), all.size()) << "no object id was given out twice";
}

}  // namespace
