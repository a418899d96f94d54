// Write batches: the writes between begin and end share one commit. They read back at once,
// stand after the end, nest, and a kill inside a batch loses the batch whole, never a part.
#include "propdb_fixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace propdb_test;

namespace {

class WriteBatchTest : public VolumeTest {
protected:
    void SetUp() override {
        VolumeTest::SetUp();
        ASSERT_NE(Create(L"Rows"), 0u);
    }
    size_t Count() {
        Db h = Open(L"Rows");
        return Walk(h).size();
    }
};

TEST_F(WriteBatchTest, WritesReadBackAtOnceAndStandAfterTheOutermostEnd) {
    CEGUID nowhere{1, 2, 3, 4};
    EXPECT_FALSE(CeBeginWriteBatch(&nowhere));
    EXPECT_FALSE(CeEndWriteBatch(&volume)) << "no batch is open";
    {
        Db h = Open(L"Rows");
        ASSERT_TRUE(CeBeginWriteBatch(&volume));
        ASSERT_TRUE(CeBeginWriteBatch(&volume));
        for (DWORD i = 0; i < 100; ++i) ASSERT_NE(Write(h, {Ui4(1, i)}), 0u);
        EXPECT_TRUE(CeEndWriteBatch(&volume));
        const CEOID gone = Walk(h).front();
        EXPECT_TRUE(CeDeleteRecord(h, gone));
        EXPECT_EQ(Walk(h).size(), 99u);
        EXPECT_TRUE(CeEndWriteBatch(&volume));
    }
    Remount();
    EXPECT_EQ(Count(), 99u);
}

TEST_F(WriteBatchTest, AKillInsideABatchLosesTheBatchWhole) {
    {
        Db h = Open(L"Rows");
        ASSERT_NE(Write(h, {Ui4(1, 7)}), 0u);
    }
    ASSERT_TRUE(CeUnmountDBVol(&volume));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // The child writes a batch and waits, with the batch open, to be killed.
        CEGUID own{};
        if (!CeMountDBVol(&own, kPath, OPEN_EXISTING)) ::_exit(2);
        CEOID oid = 0;
        HANDLE h = CeOpenDatabaseEx(&own, &oid, L"Rows", 0, 0, nullptr);
        CeBeginWriteBatch(&own);
        for (DWORD i = 0; i < 500; ++i) {
            CEPROPVAL v = Ui4(1, 1000 + i);
            CeWriteRecordProps(h, 0, 1, &v);
        }
        const char done = 1;
        if (::write(ready[1], &done, 1) != 1) ::_exit(3);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char done = 0;
    ASSERT_EQ(::read(ready[0], &done, 1), 1);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(ready[0]);
    ASSERT_TRUE(CeMountDBVol(&volume, kPath, OPEN_EXISTING)) << GetLastError();
    EXPECT_EQ(Count(), 1u);
}

}  // namespace
