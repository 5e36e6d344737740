// The numbers of the key records: the 30 keys in keypad order (row by row,
// left to right), then the two slide switches. The keypad table, the
// keyboard map and the key handler all speak in these.
#pragma once

enum : unsigned {
    K_SST = 1, K_GSB, K_GTO, K_F, K_G,
    K_XY, K_RDN, K_STO, K_RCL, K_SUM,
    K_ENTER, K_CHS, K_EEX, K_CLX,
    K_MINUS, K_7, K_8, K_9,
    K_PLUS, K_4, K_5, K_6,
    K_TIMES, K_1, K_2, K_3,
    K_DIV, K_0, K_POINT, K_RS,
    SW_STACK, SW_PRGM,              // OFF/ON and PRGM/RUN
    K_FIRST = K_SST, K_LAST_PUSH = K_RS, K_LAST = SW_PRGM
};
