// SPDX-License-Identifier: GPL-3.0-or-later
// The controller with simulated devices plugged in, through the real event loop.
#include "data/bytes.h"
#include "device/hiddevicecontroller.h"
#include "sim/simulatedbackend.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace corvane;

namespace {

// Generous bounds: the suite also runs under the sanitizers on a loaded machine, and
// a wait ends as soon as its condition holds.
constexpr int kLongWait = 60000;

// Each block is 256 bytes, or four 64-byte reports. Report i carries i at offset i*64, so a reader
// can tell order and duplicates. For example, 4 blocks give 1024 bytes and reports 0 to 15.
std::shared_ptr<SimulatedInstrument> instrument(uint32_t blocks = 4, SimulatedInstrumentOptions o = {})
{
    QByteArray memory(qsizetype(blocks) * 256, '\0');
    for (uint32_t i = 0; i < blocks * 4; ++i)  // report i carries i in its first bytes
        writeU32({reinterpret_cast<uint8_t *>(memory.data()), size_t(memory.size())}, i * 64, i);
    return std::make_shared<SimulatedInstrument>(memory, 0, o);
}

// This is a device other than the instrument, with its own IDs and 9-byte reports. It has no
// memory.
std::shared_ptr<SimulatedInstrument> otherDevice()
{
    SimulatedInstrumentOptions o;
    o.vendorId = 0x046D;
    o.productId = 0xC52B;
    o.reportLength = 9;
    return std::make_shared<SimulatedInstrument>(QByteArray(), 0, o);
}

// After ownership moves to the controller, backend stays a borrowed pointer for plugging and
// unplugging. The spy counts every OnDeviceChange from construction on.
struct Host
{
    SimulatedBackend *backend;
    HidDeviceController controller;
    QSignalSpy changes{&controller, &HidDeviceController::OnDeviceChange};

    explicit Host(std::vector<std::shared_ptr<SimulatedInstrument>> present = {})
    {
        // Devices are plugged before setBackend, so they are already present at the first scan.
        auto b = std::make_unique<SimulatedBackend>();
        backend = b.get();
        for (auto &d : present)
            backend->plug(d);
        controller.setBackend(std::move(b));
    }
    // Waits until at least n change signals have been seen in total, not n more.
    bool waitForChanges(int n) { return QTest::qWaitFor([&] { return changes.count() >= n; }, kLongWait); }
};

// Byte 0 is the report ID (0), byte 1 is command 0x11, and the start report index is written at
// offset 5. The reader test below shows that one request brings 16 reports.
std::array<uint8_t, 65> batchRequest(uint32_t start)
{
    std::array<uint8_t, 65> r{};
    r[1] = 0x11;
    writeU32(r, 5, start);
    return r;
}

} // namespace

// Scanning happens only once the event loop runs. Each plug or unplug then triggers a rescan and
// one more change signal.
TEST(HidDeviceController, FirstScanWaitsForTheEventLoopAndPlugEventsRescan)
{
    auto keyboard = otherDevice();
    auto meter = instrument();
    Host h({keyboard, meter});
    EXPECT_EQ(h.controller.count(), 0);
    // With no scan yet there is nothing to visit, so Enumerate returns 0.
    EXPECT_EQ(h.controller.Enumerate(), 0);  // before the first scan: an empty list

    ASSERT_TRUE(h.waitForChanges(1));
    ASSERT_EQ(h.controller.count(), 2);
    std::vector<std::pair<int, uint16_t>> visited;
    h.controller.OnEnumerate = [&](HidDevice &d, int idx) {
        visited.emplace_back(idx, d.VendorID());
        return true;
    };
    EXPECT_EQ(h.controller.Enumerate(), 2);
    // Devices are listed in plug order. 0xAA55 is the instrument's vendor ID.
    EXPECT_EQ(visited, (std::vector<std::pair<int, uint16_t>>{{0, 0x046D}, {1, 0xAA55}}));

    visited.clear();
    h.controller.OnEnumerate = [&](HidDevice &d, int idx) {
        visited.emplace_back(idx, d.VendorID());
        return false;
    };
    // The count includes the device whose callback returned false.
    EXPECT_EQ(h.controller.Enumerate(), 1);  // stops at the first false

    auto second = instrument();
    h.backend->plug(second);
    ASSERT_TRUE(h.waitForChanges(2));
    EXPECT_EQ(h.controller.count(), 3);
    h.backend->unplug(keyboard);
    ASSERT_TRUE(h.waitForChanges(3));
    // The keyboard's entry is dropped, leaving the two instruments.
    EXPECT_EQ(h.controller.count(), 2);
}

TEST(HidDeviceController, CheckOutContract)
{
    SimulatedInstrumentOptions shortReports;
    // Reports of 64 bytes, rather than 65 with the report ID, are what lead to the ReportLength
    // error below.
    shortReports.reportLength = 64;
    Host h({instrument(), instrument(4, shortReports)});
    ASSERT_TRUE(h.waitForChanges(1));
    using E = HidDeviceController::CheckOutError;

    // A non-null starting value shows that a failed check-out resets the caller's pointer to null.
    HidDevice *dev = reinterpret_cast<HidDevice *>(0x1);
    // Only indexes 0 and 1 exist.
    EXPECT_FALSE(h.controller.CheckOutByIndex(dev, 5));
    EXPECT_EQ(dev, nullptr);
    EXPECT_EQ(h.controller.lastCheckOutError(), E::NoSuchDevice);
    EXPECT_FALSE(h.controller.CheckOutByIndex(dev, 1));
    EXPECT_EQ(h.controller.lastCheckOutError(), E::ReportLength);

    ASSERT_TRUE(h.controller.CheckOutByIndex(dev, 0));
    HidDevice *first = dev;
    EXPECT_TRUE(h.controller.isCheckedOut(0));
    HidDevice *again = nullptr;
    // While the first check-out holds index 0, a second one is refused.
    EXPECT_FALSE(h.controller.CheckOutByIndex(again, 0));
    EXPECT_EQ(h.controller.lastCheckOutError(), E::AlreadyCheckedOut);

    // Check-in puts a fresh object at the same place, ready to be checked out again.
    h.controller.CheckIn(dev);
    EXPECT_EQ(dev, nullptr);
    EXPECT_FALSE(h.controller.isCheckedOut(0));
    ASSERT_EQ(h.controller.count(), 2);
    ASSERT_TRUE(h.controller.CheckOutByIndex(dev, 0));
    // The address differs because check-in replaced the object rather than reusing it.
    EXPECT_NE(dev, first);
}

TEST(HidDeviceController, UnpluggedDeviceStaysListedWhileCheckedOut)
{
    auto meter = instrument();
    Host h({meter});
    ASSERT_TRUE(h.waitForChanges(1));
    HidDevice *dev = nullptr;
    ASSERT_TRUE(h.controller.CheckOutByIndex(dev, 0));
    h.backend->unplug(meter);
    ASSERT_TRUE(h.waitForChanges(2));
    // A checked-out device stays listed after unplugging, but it is marked unplugged and writes to
    // it fail.
    ASSERT_EQ(h.controller.count(), 1);
    EXPECT_FALSE(h.controller.isPluggedIn(0));
    EXPECT_FALSE(dev->writeReport(batchRequest(0)));
    h.controller.OnEnumerate = [](HidDevice &, int) { return true; };
    // Enumerate skips unplugged devices, so it visits none here.
    EXPECT_EQ(h.controller.Enumerate(), 0);
    h.controller.CheckIn(dev);
    // Once checked in, the unplugged entry is removed.
    EXPECT_EQ(h.controller.count(), 0);
}

// 4096 reports are 1024 blocks. After every 16th report, the slot requests the next 16 from inside
// the delivery. Requests stop at the end of the memory.
TEST(HidDeviceController, ReaderHandsEveryReportOverOnceInOrder)
{
    const uint32_t reports = 4096;
    Host h({instrument(reports / 4)});
    ASSERT_TRUE(h.waitForChanges(1));
    HidDevice *dev = nullptr;
    ASSERT_TRUE(h.controller.CheckOutByIndex(dev, 0));

    std::vector<uint32_t> seen;
    QEventLoop loop;
    QObject::connect(&h.controller, &HidDeviceController::OnDeviceData,
                     [&](HidDevice *from, quint8 id, const QByteArray &data) {
                         EXPECT_EQ(from, dev);
                         EXPECT_EQ(id, 0);
                         ASSERT_EQ(data.size(), 64);
                         seen.push_back(readU32({reinterpret_cast<const uint8_t *>(data.constData()), 64}, 0));
                         if (seen.size() % 16 == 0 && seen.size() < reports)
                             from->writeReport(batchRequest(uint32_t(seen.size())));
                         if (seen.size() == reports)
                             loop.quit();
                     });
    dev->writeReport(batchRequest(0));
    // If a report is lost, the loop ends after kLongWait and the size check fails instead of
    // hanging.
    QTimer::singleShot(kLongWait, &loop, &QEventLoop::quit);
    loop.exec();
    // A short extra wait catches any duplicate or stray report after the last one.
    QTest::qWait(20);  // nothing more may follow
    ASSERT_EQ(seen.size(), reports);
    for (uint32_t i = 0; i < reports; ++i)
        ASSERT_EQ(seen[i], i);
}

TEST(HidDeviceController, NoReportArrivesFromACheckedInDevice)
{
    // At 5 ms per report, a batch of 16 takes about 80 ms, so the check-in below falls mid-batch.
    SimulatedInstrumentOptions slow;
    slow.latencyPerReport = std::chrono::milliseconds(5);
    Host h({instrument(4, slow)});
    ASSERT_TRUE(h.waitForChanges(1));
    HidDevice *dev = nullptr;
    ASSERT_TRUE(h.controller.CheckOutByIndex(dev, 0));
    QSignalSpy data(&h.controller, &HidDeviceController::OnDeviceData);
    dev->writeReport(batchRequest(0));
    ASSERT_TRUE(data.wait(kLongWait));
    h.controller.CheckIn(dev);
    const auto before = data.count();
    // 150 ms outlasts what remains of the batch, so any late delivery would show.
    QTest::qWait(150);
    EXPECT_EQ(data.count(), before);
}

// Reports a reader posted before its device was checked in stay its own: checked out
// again at once, the device hands over nothing it was not asked for since.
TEST(HidDeviceController, ReportsOfAnEarlierCheckOutAreNotDeliveredToTheNext)
{
    SimulatedInstrumentOptions slow;
    // At 2 ms per report, the 16-report batch (about 32 ms) is posted within the 100 ms sleep.
    slow.latencyPerReport = std::chrono::milliseconds(2);
    Host h({instrument(4, slow)});
    ASSERT_TRUE(h.waitForChanges(1));
    HidDevice *dev = nullptr;
    ASSERT_TRUE(h.controller.CheckOutByIndex(dev, 0));
    QSignalSpy data(&h.controller, &HidDeviceController::OnDeviceData);
    dev->writeReport(batchRequest(0));
    // The reader posts while the event loop does not run, so its reports wait in the queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    h.controller.CheckIn(dev);
    // Immediately checked out again, the device must not receive the reports queued for the
    // earlier check-out, not even the first.
    ASSERT_TRUE(h.controller.CheckOutByIndex(dev, 0));
    QTest::qWait(150);
    EXPECT_EQ(data.count(), 0);
}
