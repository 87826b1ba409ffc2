// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/udevmonitor.h"

#include <QSocketNotifier>

#include <libudev.h>

namespace corvane {

UdevMonitor::UdevMonitor(QObject *parent)
    : QObject(parent)
    , m_udev(udev_new())
{
    // Any setup failure leaves m_notifier null, so drain is never connected and changed is never
    // emitted.
    if (!m_udev)
        return;
    m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    if (!m_monitor || udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hidraw", nullptr) < 0
        || udev_monitor_enable_receiving(m_monitor) < 0)
        return;
    // The notifier fires on the event loop whenever the monitor socket has events to read.
    m_notifier = new QSocketNotifier(udev_monitor_get_fd(m_monitor), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &UdevMonitor::drain);
}

UdevMonitor::~UdevMonitor()
{
    // The notifier is deleted first, so it no longer watches the monitor's descriptor when the
    // monitor is released.
    delete m_notifier;
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    if (m_udev)
        udev_unref(m_udev);
}

void UdevMonitor::drain()
{
    // The socket is non-blocking: take every queued event, then scan once.
    bool any = false;
    // Returns null once the queue is empty. Each device is released at once, because only the fact
    // that something changed is used.
    while (udev_device *dev = udev_monitor_receive_device(m_monitor)) {
        udev_device_unref(dev);
        any = true;
    }
    if (any)
        emit changed();
}

} // namespace corvane
