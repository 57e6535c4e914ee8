// SPDX-License-Identifier: MIT
#include "engine/finishing.h"

#include "engine/checks.h"
#include "io/language.h"
#include "io/save.h"
#include "io/ui_service.h"

#include <algorithm>

namespace lumivex {

std::string finalRecord(const FinalRecordFields& fields) {
    const char* unit = fields.centimetres ? "cm" : "inch";
    const double perInch = fields.centimetres ? fields.lineScreen * kCmPerInch : fields.lineScreen;
    std::string record = "FINAL: IMAGES=" + std::to_string(fields.images) +
                         " BOOST=" + std::to_string(fields.boost) + " " +
                         (fields.centimetres ? "LPCM" : "LPI") + "=" + formatG(fields.lineScreen) +
                         " X=" + formatG(fields.actualW) + unit + " Y=" + formatG(fields.actualH) + unit +
                         " LPI=" + formatG(perInch) + " " + (fields.vertical ? "VERT" : "HORZ") +
                         " SEP=" + std::to_string(fields.separators);
    if (fields.resampled) record += " RESAMPLE=" + formatG(fields.resampleResolution);
    return record;
}

FinalRecordFields recordFields(const ProcessContext& context, bool streamingRule, bool resampled) {
    const SettingsRecord& s = context.settings;
    FinalRecordFields fields;
    fields.images = static_cast<int>(context.list.size());
    fields.boost = context.geometry.B;
    fields.centimetres = s.unit == kUnitCm;
    fields.lineScreen = s.lineScreen;
    fields.actualW = context.geometry.actualW;
    fields.actualH = context.geometry.actualH;
    fields.vertical = s.directionVertical != 0;
    fields.separators = streamingRule && !s.useSeparators ? 0 : s.separatorRatio;
    fields.resampled = resampled;
    fields.resampleResolution = s.resampleResolution;
    return fields;
}

double savedResolutionPerInch(const ProcessContext& context, bool resampled) {
    const SettingsRecord& s = context.settings;
    const double perUnit = resampled ? s.resampleResolution
                                     : static_cast<double>(std::max(context.pictureCount, 1)) *
                                           context.geometry.B * s.lineScreen;
    return s.unit == kUnitCm ? perUnit * kCmPerInch : perUnit;
}

bool saveOutput(ProcessContext& context) {
    if (!context.outputInMemory) return false;
    SaveRequest request;
    if (!context.outputPath.empty()) request.path = context.outputPath;
    request.resolutionPerInch = savedResolutionPerInch(context, context.resampled);
    request.noCompression = context.settings.noCompression != 0;
    request.colorSeparations = context.settings.colorSeparations != 0;
    request.invertSeparations = context.settings.invertSeparations != 0;
    request.modeFlags = context.settings.modeFlags;
    request.record = finalRecord(recordFields(context, false, context.resampled));
    const auto written = savePicture(context.output, request, context.ui);
    if (!written) return false;
    context.writtenPath = *written;
    return true;
}

void printOutput(ProcessContext& context) {
    context.ui.message(LangString(916), LangString(915), Icon::Information);
}

int finishRun(ProcessContext& context, int count, FinishMode mode) {
    context.pictureCount = count;
    int result = 0;
    if (mode == FinishMode::Resave) {
        context.saveEnabled = true;
        if (context.outputPath.empty()) context.outputPath = context.writtenPath;
        if (!saveOutput(context)) result = 1;
    } else if (mode == FinishMode::InMemory) {
        if (context.settings.autoSave && !saveOutput(context) && context.output.error) result = 1;
        context.saveEnabled = true;
    }
    const bool rgbPrint = context.geometry.firstCMYK == 0 && !context.settings.colorSeparations;
    if (context.settings.autoPrint && rgbPrint) printOutput(context);
    context.printEnabled = rgbPrint;
    return result;
}

} // namespace lumivex
