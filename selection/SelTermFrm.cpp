// date-and-term dialog and ascent search
