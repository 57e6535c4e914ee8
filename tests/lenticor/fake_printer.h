// SPDX-License-Identifier: MIT
// A printer device for tests: it records every call as a line of text and can be
// told to refuse the document, the page or the drawing.
#pragma once

#include "tools/printing.h"

#include <memory>
#include <string>
#include <vector>

namespace lenticor::testing {

/// What a fake printer is like, and what was done to it; shared with its devices.
struct FakePrinter {
    DeviceResolution resolution{600, 600};
    DeviceSize printable{4800, 6600};
    bool refuseDocument = false;
    bool refusePage = false;
    bool refuseDrawing = false;
    /// "begin <name>", "page", "stretch x,y WxH of wxh", "copy x,y of wxh", "end page", "end", "abort",
    /// "released" (w x h: the picture's pixels, W x H: the target's).
    std::vector<std::string> calls;
};

class FakePrinterDevice : public PrinterDevice {
public:
    explicit FakePrinterDevice(std::shared_ptr<FakePrinter> printer) : printer_(std::move(printer)) {}
    ~FakePrinterDevice() override { printer_->calls.push_back("released"); }

    bool beginDocument(const std::string& name) override {
        printer_->calls.push_back("begin " + name);
        return !printer_->refuseDocument;
    }
    bool beginPage() override {
        printer_->calls.push_back("page");
        return !printer_->refusePage;
    }
    DeviceResolution resolution() const override { return printer_->resolution; }
    DeviceSize printableSize() const override { return printer_->printable; }
    bool drawStretched(FIBITMAP* image, const DeviceRect& target) override {
        printer_->calls.push_back("stretch " + std::to_string(target.x) + "," + std::to_string(target.y) +
                                  " " + std::to_string(target.width) + "x" + std::to_string(target.height) +
                                  " of " + sizeOf(image));
        return !printer_->refuseDrawing;
    }
    bool drawOneToOne(FIBITMAP* image, int x, int y) override {
        printer_->calls.push_back("copy " + std::to_string(x) + "," + std::to_string(y) + " of " +
                                  sizeOf(image));
        return !printer_->refuseDrawing;
    }
    bool endPage() override {
        printer_->calls.push_back("end page");
        return true;
    }
    bool endDocument() override {
        printer_->calls.push_back("end");
        return true;
    }
    void abortDocument() override { printer_->calls.push_back("abort"); }

private:
    static std::string sizeOf(FIBITMAP* image) {
        return std::to_string(FreeImage_GetWidth(image)) + "x" + std::to_string(FreeImage_GetHeight(image));
    }
    std::shared_ptr<FakePrinter> printer_;
};

/// An opener of fake devices on `printer`, as the program's OpenDefaultPrinter would be.
inline PrinterOpener FakePrinterOpener(std::shared_ptr<FakePrinter> printer) {
    return [printer] { return std::make_unique<FakePrinterDevice>(printer); };
}

} // namespace lenticor::testing
