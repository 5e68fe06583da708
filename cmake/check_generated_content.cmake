# ctest runs this before every test that reads the generated content:
#   cmake -DCONTENT_DIR=<folder> -P check_generated_content.cmake
# It fails, naming what is missing, unless every generator finished writing into CONTENT_DIR
# (each one touches its stamp only after the last file is written).
set(expected sprites/.artgen.stamp sounds/.sfxgen.stamp fonts/DejaVuSans.ttf fonts/DejaVuSans-Bold.ttf)
set(missing "")
foreach(file IN LISTS expected)
  if(NOT EXISTS "${CONTENT_DIR}/${file}")
    list(APPEND missing ${file})
  endif()
endforeach()
if(missing)
  list(JOIN missing ", " missing)
  message(FATAL_ERROR "the generated content is missing in ${CONTENT_DIR} (${missing}): "
                      "build the generated_content target")
endif()
message(STATUS "generated content present in ${CONTENT_DIR}")
