// The program-wide defaults of exporting and copying graphs that the Exporting page edits.
#pragma once

// The program-wide defaults of exporting and copying graphs.
struct ExportDefaults {
    int fileType = 1;  // 0 WMF, 1 EMF, 2 EPS, 3 BMP, 4 GIF, 5 JPEG, 6 PNG
    int units = 0;     // 0 inches, 1 cm, 2 points, 3 picas, 4 pixels
    int boundingBox = 1;
    int kernText = 0;
    int singleBlockLabels = 1;  // always the opposite of kernText
    int useColor = 1;
    int showOptionsOnCopy = 1;

    void LoadFromSettings();
    // Everything but singleBlockLabels, which follows kernText.
    void StoreToSettings() const;
};
