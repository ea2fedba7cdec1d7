//WARNING: This font requires Korvex library
//         and cannot be used with mE's GLCD libs.

//Drawn by korvex-convert typeface from DejaVu Sans Mono Book, 8 pixels high, 7 pixels per em

//GLCD FontName : DejaVu_Sans_Mono4x8
//GLCD FontSize : 4 x 8

const unsigned short DejaVu_Sans_Mono4x8[] = {
        0x89, 0x03, 0x04, 0x08, 0x06, 0x30,
        0x1C, 0x2A, 0x22, 0x1C,  // Code for char 0
        0x00, 0x22, 0x3E, 0x20,  // Code for char 1
        0x22, 0x32, 0x2A, 0x2E   // Code for char 2
        };
