// SPDX-License-Identifier: MIT
// Resource numbers of Lenticor's main dialog, its controls and the dialogs it opens.
// Qt widgets carry them as objectName "ctl<number>" (dialogs "dlg<number>"); numbers
// repeat across dialogs, so a control is looked up inside its dialog.
#pragma once

namespace lenticor::ids {

// Dialogs.
inline constexpr int kMainDialog = 102;
inline constexpr int kMarksDialog = 135;
inline constexpr int kArrangementDialog = 139;
inline constexpr int kQueueEditorDialog = 147;
inline constexpr int kThreeDSettingsDialog = 151;
inline constexpr int kFlipSettingsDialog = 152;
inline constexpr int kLanguageDialog = 161;
inline constexpr int kBlankColourDialog = 162;

// Main dialog: lists.
inline constexpr int kModeList = 1115;          ///< "3D", "Flip/3D"
inline constexpr int kSheetList = 1086;         ///< "Lenticular sheet type:"
inline constexpr int kImageTypeList = 1088;     ///< "Image type:"
inline constexpr int kInterpolationList = 1148; ///< "Interpolation"
inline constexpr int kOutputTypeList = 1038;    ///< hidden: "BMP", "PNG", "TIF"
// Edits.
inline constexpr int kWidthEdit = 1046;
inline constexpr int kHeightEdit = 1052;
inline constexpr int kPrintResolutionEdit = 1118;
inline constexpr int kAngleEdit = 1146; ///< "Angle, deg."; its label follows its enabled state
inline constexpr int kFrameShiftEdit = 1075;
// Check boxes.
inline constexpr int kAlignmentMarksCheck = 1032;
inline constexpr int kRotateCanvasCheck = 1144;
inline constexpr int kPlayCheck = 1157;
inline constexpr int kAnaglyphCheck = 1158;
// Labels, progress, lists of views.
inline constexpr int kCanvasWidthLabel = 1178;
inline constexpr int kCanvasHeightLabel = 1179;
inline constexpr int kStatusLabel = 1058;
inline constexpr int kProgressBar = 1033;
inline constexpr int kViewListView = 1167;
inline constexpr int kPreviewPlaceholder = 1134;
inline constexpr int kPreviewPane = 9998;
// The view browser.
inline constexpr int kFrameSlider = 1150;
inline constexpr int kFirstFrame = 1151;
inline constexpr int kLastFrame = 1152;
inline constexpr int kPreviousFrame = 1153;
inline constexpr int kNextFrame = 1154;
// Buttons.
inline constexpr int kCalculate = 1191;
inline constexpr int kMarksSize = 1078;
inline constexpr int kNesting = 1083;
inline constexpr int kSettings = 1116;
inline constexpr int kEditQueue = 1030;
inline constexpr int kClearQueue = 1031;
inline constexpr int kCreateInterlaced = 1021;
inline constexpr int kCreateBarrier = 1041;
inline constexpr int kPrintImage = 1136;
inline constexpr int kAnimatedGif = 1059;
inline constexpr int kSaveProject = 1057;
inline constexpr int kLoadProject = 1056;
inline constexpr int kHelp = 1026;
inline constexpr int kOpenSheetDatabase = 1087;
inline constexpr int kOpenImageTypeDatabase = 1089;
inline constexpr int kLensPreview = 1600; ///< "Preview through the lens..."

// System menu commands.
inline constexpr int kAboutCommand = 16;
inline constexpr int kSwitchLanguageCommand = 32;

// 3D settings dialog.
inline constexpr int kThreeDParallaxCheck = 1053;
inline constexpr int kExposureSlider = 1024;
inline constexpr int kExposureEdit = 1025;
inline constexpr int kExposureLabel = 1068;
// Flip settings dialog.
inline constexpr int kIntensityEnableCheck = 1125;
inline constexpr int kIntensityLightRadio = 1126; ///< 1126 to 1129: light, medium, strong, maximum
inline constexpr int kBlankColourButton = 1130;
inline constexpr int kHorizontalOrientationCheck = 1066;
inline constexpr int kMirrorStripsCheck = 1067;
inline constexpr int kFlipParallaxCheck = 1053;
// Blank colour dialog.
inline constexpr int kRedSlider = 1131; ///< 1131 to 1133: red, green, blue
inline constexpr int kRedEdit = 1135;   ///< 1135 to 1137: red, green, blue
inline constexpr int kColourSwatch = 1134;
// Marks dialog.
inline constexpr int kTopMarkEdit = 1079;
inline constexpr int kBottomMarkEdit = 1082;
inline constexpr int kLeftMarkEdit = 1081;
inline constexpr int kRightMarkEdit = 1080;
inline constexpr int kMarkTypeRadio = 1126; ///< 1126 to 1128: mark types 0, 1, 2
// Arrangement dialog.
inline constexpr int kCopiesAcrossEdit = 1084;
inline constexpr int kCopiesDownEdit = 1085;
// Queue editor.
inline constexpr int kQueueList = 1108;
inline constexpr int kQueueAdd = 1111;
inline constexpr int kQueueDuplicate = 1104;
inline constexpr int kQueueDelete = 1105;
inline constexpr int kQueueMoveUp = 1109;
inline constexpr int kQueueMoveDown = 1110;
inline constexpr int kQueueInvert = 1106;
inline constexpr int kQueueClear = 1107;
// Database editors (dialogs 142 and 144) and the dialogs that add or edit a record
// (143 a lens sheet, 145 an image type).
inline constexpr int kSheetsEditorDialog = 142;
inline constexpr int kSheetTypeDialog = 143;
inline constexpr int kImageTypesEditorDialog = 144;
inline constexpr int kImageTypeDialog = 145;
inline constexpr int kSheetsEditorList = 1086;
inline constexpr int kImageTypesEditorList = 1088;
inline constexpr int kEditorAdd = 1089;
inline constexpr int kEditorEdit = 1090;
inline constexpr int kEditorDuplicate = 1091;
inline constexpr int kEditorDelete = 1092;
inline constexpr int kEditorSave = 1094;
inline constexpr int kTypeNameEdit = 1093;
inline constexpr int kLensesPerInchEdit = 1002;
inline constexpr int kRadiusEdit = 1095;
inline constexpr int kThicknessEdit = 1096;
inline constexpr int kRefractiveIndexEdit = 1097;
inline constexpr int kCalculateRadius = 1174;
inline constexpr int kViewsEdit = 1099;
inline constexpr int kPixelsPerPeriodEdit = 1100;
inline constexpr int kViewsDistanceEdit = 1101;
inline constexpr int kViewingDistanceEdit = 1102;
inline constexpr int kDepthEdit = 1098;
// Language dialog.
inline constexpr int kLanguageList = 1124;

// Pictures and the dialogs of the animated GIF and of printing.
inline constexpr int kAnimatedGifDialog = 134;
inline constexpr int kPrintDialog = 163;
// Pictures of the marks and arrangement dialogs, named by their picture numbers.
inline constexpr int kFramedPicture = 138;
inline constexpr int kCopiesPicture = 141;
inline constexpr int kMarkTypePictures[] = {174, 175, 173}; ///< beside radio buttons 1126 to 1128
// Animated GIF dialog.
inline constexpr int kGifWidthEdit = 1046;
inline constexpr int kGifHeightEdit = 1048;
inline constexpr int kGifFramesPerSecondEdit = 1062;
inline constexpr int kGifWigwagCheck = 1071;
inline constexpr int kGifAnaglyphCheck = 1072;
inline constexpr int kGifGreyAnaglyphRadio = 1073;
inline constexpr int kGifColourAnaglyphRadio = 1074;
inline constexpr int kGifFrameShiftEdit = 1075;
inline constexpr int kGifAnaglyphGroup = 1076;
inline constexpr int kGifFrameShiftLabel = 1077;
inline constexpr int kGifProgressBar = 1033;
inline constexpr int kGifSave = 1;
inline constexpr int kGifClose = 2;
// Printing dialog.
inline constexpr int kPrinterLabel = 1141;
inline constexpr int kSetupPrinter = 1142;
inline constexpr int kPositionLabel = 1143;
/// The position buttons of print positions 0 to 8.
inline constexpr int kPositionButtons[] = {1140, 1152, 1146, 1150, 1147, 1151, 1149, 1153, 1148};
// Preview through the lens.
inline constexpr int kLensPreviewDialog = 190;
inline constexpr int kLensAngleSlider = 1601;
inline constexpr int kLensAngleValue = 1602;
inline constexpr int kLensPlayCheck = 1603;
inline constexpr int kLensPitchEdit = 1604;
inline constexpr int kLensDistanceEdit = 1605;
inline constexpr int kLensLeftPicture = 1606;
inline constexpr int kLensRightPicture = 1607;
inline constexpr int kLensLeftCrosstalk = 1608;
inline constexpr int kLensRightCrosstalk = 1609;
inline constexpr int kLensFlipAngles = 1610;
inline constexpr int kLensBanding = 1611;
inline constexpr int kLensMeasuresGroup = 1612;
inline constexpr int kLensPaperList = 1613;
inline constexpr int kLensExportPdf = 1614;
inline constexpr int kLensClose = 2;
/// Texts the lens preview shows among its values.
inline constexpr int kLensNoBanding = 1620;  ///< "none"
inline constexpr int kLensPrintPaper = 1621; ///< the page of the print's own size
inline constexpr int kLensExportTitle = 1622;
inline constexpr int kLensMeantAndSeen = 1623; ///< "%s meant, %s seen most"

} // namespace lenticor::ids
