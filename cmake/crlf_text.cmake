# A text file with Windows line ends (CR LF), as every Windows viewer shows it.
#
#   cmake -DINPUT=file -DOUTPUT=file -P crlf_text.cmake
file(READ "${INPUT}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUTPUT}" "${text}")
