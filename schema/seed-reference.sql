-- Reference data of an empty clinic: the dictionaries, usage routes and dosing
-- frequencies, the built-in administrator, the information department, system
-- parameters, the site row and the two report template rows.
-- Plain INSERT statements that SQLite, PostgreSQL and SQL Server all accept.

-- Purchase packings.
INSERT INTO MZ_BZ (代码, 进货包装) VALUES ('01', '件');
INSERT INTO MZ_BZ (代码, 进货包装) VALUES ('02', '箱');
INSERT INTO MZ_BZ (代码, 进货包装) VALUES ('03', '盒');
INSERT INTO MZ_BZ (代码, 进货包装) VALUES ('04', '包');
INSERT INTO MZ_BZ (代码, 进货包装) VALUES ('05', '袋');
INSERT INTO MZ_BZ (代码, 进货包装) VALUES ('06', '瓶');
INSERT INTO MZ_BZ (代码, 进货包装) VALUES ('07', '桶');
INSERT INTO MZ_BZ (代码, 进货包装) VALUES ('08', '千克');
INSERT INTO MZ_BZ (代码, 进货包装) VALUES ('09', '支');
INSERT INTO MZ_BZ (代码, 进货包装) VALUES ('10', '板');

-- Retail units.
INSERT INTO MZ_DW (代码, 零售单位) VALUES ('01', '盒');
INSERT INTO MZ_DW (代码, 零售单位) VALUES ('02', '瓶');
INSERT INTO MZ_DW (代码, 零售单位) VALUES ('03', '支');
INSERT INTO MZ_DW (代码, 零售单位) VALUES ('04', '袋');
INSERT INTO MZ_DW (代码, 零售单位) VALUES ('05', '片');
INSERT INTO MZ_DW (代码, 零售单位) VALUES ('06', '粒');
INSERT INTO MZ_DW (代码, 零售单位) VALUES ('07', '克');
INSERT INTO MZ_DW (代码, 零售单位) VALUES ('08', '丸');
INSERT INTO MZ_DW (代码, 零售单位) VALUES ('09', '贴');
INSERT INTO MZ_DW (代码, 零售单位) VALUES ('10', '板');
INSERT INTO MZ_DW (代码, 零售单位) VALUES ('11', '包');
INSERT INTO MZ_DW (代码, 零售单位) VALUES ('12', '剂');
INSERT INTO MZ_DW (代码, 零售单位) VALUES ('13', '次');
INSERT INTO MZ_DW (代码, 零售单位) VALUES ('14', '个');
INSERT INTO MZ_DW (代码, 零售单位) VALUES ('15', '管');

-- Dose units.
INSERT INTO MZ_JLDW (代码, 剂量单位) VALUES ('01', 'g');
INSERT INTO MZ_JLDW (代码, 剂量单位) VALUES ('02', 'mg');
INSERT INTO MZ_JLDW (代码, 剂量单位) VALUES ('03', 'μg');
INSERT INTO MZ_JLDW (代码, 剂量单位) VALUES ('04', 'ml');
INSERT INTO MZ_JLDW (代码, 剂量单位) VALUES ('05', '克');
INSERT INTO MZ_JLDW (代码, 剂量单位) VALUES ('06', '片');
INSERT INTO MZ_JLDW (代码, 剂量单位) VALUES ('07', '粒');
INSERT INTO MZ_JLDW (代码, 剂量单位) VALUES ('08', '袋');
INSERT INTO MZ_JLDW (代码, 剂量单位) VALUES ('09', '支');
INSERT INTO MZ_JLDW (代码, 剂量单位) VALUES ('10', '丸');
INSERT INTO MZ_JLDW (代码, 剂量单位) VALUES ('11', '滴');
INSERT INTO MZ_JLDW (代码, 剂量单位) VALUES ('12', '揿');
INSERT INTO MZ_JLDW (代码, 剂量单位) VALUES ('13', '万单位');
INSERT INTO MZ_JLDW (代码, 剂量单位) VALUES ('14', '单位');
INSERT INTO MZ_JLDW (代码, 剂量单位) VALUES ('15', '贴');
INSERT INTO MZ_JLDW (代码, 剂量单位) VALUES ('16', '喷');
INSERT INTO MZ_JLDW (代码, 剂量单位) VALUES ('17', '包');
INSERT INTO MZ_JLDW (代码, 剂量单位) VALUES ('18', '瓶');

-- Medical insurance types.
INSERT INTO MZ_YBLX (代码, 医保类型) VALUES ('01', '自费');
INSERT INTO MZ_YBLX (代码, 医保类型) VALUES ('02', '城镇职工医保');
INSERT INTO MZ_YBLX (代码, 医保类型) VALUES ('03', '城乡居民医保');
INSERT INTO MZ_YBLX (代码, 医保类型) VALUES ('04', '公费医疗');
INSERT INTO MZ_YBLX (代码, 医保类型) VALUES ('05', '离休');
INSERT INTO MZ_YBLX (代码, 医保类型) VALUES ('06', '工伤保险');
INSERT INTO MZ_YBLX (代码, 医保类型) VALUES ('07', '生育保险');

-- Cooperative medical insurance types.
INSERT INTO MZ_HLLX (代码, 合疗类型) VALUES ('01', '非合疗');
INSERT INTO MZ_HLLX (代码, 合疗类型) VALUES ('02', '新农合门诊统筹');
INSERT INTO MZ_HLLX (代码, 合疗类型) VALUES ('03', '新农合住院');
INSERT INTO MZ_HLLX (代码, 合疗类型) VALUES ('04', '大病保险');
INSERT INTO MZ_HLLX (代码, 合疗类型) VALUES ('05', '医疗救助');

-- Dosage forms.
INSERT INTO MZ_JX (代码, 剂型) VALUES ('01', '片剂');
INSERT INTO MZ_JX (代码, 剂型) VALUES ('02', '胶囊剂');
INSERT INTO MZ_JX (代码, 剂型) VALUES ('03', '颗粒剂');
INSERT INTO MZ_JX (代码, 剂型) VALUES ('04', '注射剂');
INSERT INTO MZ_JX (代码, 剂型) VALUES ('05', '口服溶液剂');
INSERT INTO MZ_JX (代码, 剂型) VALUES ('06', '丸剂');
INSERT INTO MZ_JX (代码, 剂型) VALUES ('07', '散剂');
INSERT INTO MZ_JX (代码, 剂型) VALUES ('08', '软膏剂');
INSERT INTO MZ_JX (代码, 剂型) VALUES ('09', '乳膏剂');
INSERT INTO MZ_JX (代码, 剂型) VALUES ('10', '滴眼剂');
INSERT INTO MZ_JX (代码, 剂型) VALUES ('11', '气雾剂');
INSERT INTO MZ_JX (代码, 剂型) VALUES ('12', '糖浆剂');
INSERT INTO MZ_JX (代码, 剂型) VALUES ('13', '合剂');
INSERT INTO MZ_JX (代码, 剂型) VALUES ('14', '贴膏剂');
INSERT INTO MZ_JX (代码, 剂型) VALUES ('15', '栓剂');
INSERT INTO MZ_JX (代码, 剂型) VALUES ('16', '混悬剂');
INSERT INTO MZ_JX (代码, 剂型) VALUES ('17', '滴丸剂');
INSERT INTO MZ_JX (代码, 剂型) VALUES ('18', '饮片');

-- Drug classes.
INSERT INTO MZ_YPDL (代码, 药品大类) VALUES ('01', '抗感染药');
INSERT INTO MZ_YPDL (代码, 药品大类) VALUES ('02', '解热镇痛药');
INSERT INTO MZ_YPDL (代码, 药品大类) VALUES ('03', '呼吸系统用药');
INSERT INTO MZ_YPDL (代码, 药品大类) VALUES ('04', '消化系统用药');
INSERT INTO MZ_YPDL (代码, 药品大类) VALUES ('05', '心血管系统用药');
INSERT INTO MZ_YPDL (代码, 药品大类) VALUES ('06', '内分泌系统用药');
INSERT INTO MZ_YPDL (代码, 药品大类) VALUES ('07', '神经系统用药');
INSERT INTO MZ_YPDL (代码, 药品大类) VALUES ('08', '维生素及矿物质');
INSERT INTO MZ_YPDL (代码, 药品大类) VALUES ('09', '皮肤科用药');
INSERT INTO MZ_YPDL (代码, 药品大类) VALUES ('10', '眼科用药');
INSERT INTO MZ_YPDL (代码, 药品大类) VALUES ('11', '输液');
INSERT INTO MZ_YPDL (代码, 药品大类) VALUES ('12', '中成药');
INSERT INTO MZ_YPDL (代码, 药品大类) VALUES ('13', '中药饮片');

-- Item classes.
INSERT INTO MZ_XMDL (代码, 项目大类) VALUES ('01', '挂号费');
INSERT INTO MZ_XMDL (代码, 项目大类) VALUES ('02', '诊查费');
INSERT INTO MZ_XMDL (代码, 项目大类) VALUES ('03', '治疗费');
INSERT INTO MZ_XMDL (代码, 项目大类) VALUES ('04', '检查费');
INSERT INTO MZ_XMDL (代码, 项目大类) VALUES ('05', '化验费');
INSERT INTO MZ_XMDL (代码, 项目大类) VALUES ('06', '放射费');
INSERT INTO MZ_XMDL (代码, 项目大类) VALUES ('07', '手术费');
INSERT INTO MZ_XMDL (代码, 项目大类) VALUES ('08', '护理费');
INSERT INTO MZ_XMDL (代码, 项目大类) VALUES ('09', '材料费');
INSERT INTO MZ_XMDL (代码, 项目大类) VALUES ('10', '其他费');

-- Usage routes.
INSERT INTO MZ_YYFS (DM, PYM, YYFS) VALUES ('01', 'KF', '口服');
INSERT INTO MZ_YYFS (DM, PYM, YYFS) VALUES ('02', 'JMDZ', '静脉滴注');
INSERT INTO MZ_YYFS (DM, PYM, YYFS) VALUES ('03', 'JRZS', '肌肉注射');
INSERT INTO MZ_YYFS (DM, PYM, YYFS) VALUES ('04', 'PXZS', '皮下注射');
INSERT INTO MZ_YYFS (DM, PYM, YYFS) VALUES ('05', 'JMZS', '静脉注射');
INSERT INTO MZ_YYFS (DM, PYM, YYFS) VALUES ('06', 'PNZS', '皮内注射');
INSERT INTO MZ_YYFS (DM, PYM, YYFS) VALUES ('07', 'WHXR', '雾化吸入');
INSERT INTO MZ_YYFS (DM, PYM, YYFS) VALUES ('08', 'XR', '吸入');
INSERT INTO MZ_YYFS (DM, PYM, YYFS) VALUES ('09', 'WY', '外用');
INSERT INTO MZ_YYFS (DM, PYM, YYFS) VALUES ('10', 'WF', '外敷');
INSERT INTO MZ_YYFS (DM, PYM, YYFS) VALUES ('11', 'HF', '含服');
INSERT INTO MZ_YYFS (DM, PYM, YYFS) VALUES ('12', 'SXHF', '舌下含服');
INSERT INTO MZ_YYFS (DM, PYM, YYFS) VALUES ('13', 'JF', '嚼服');
INSERT INTO MZ_YYFS (DM, PYM, YYFS) VALUES ('14', 'CF', '冲服');
INSERT INTO MZ_YYFS (DM, PYM, YYFS) VALUES ('15', 'JF', '煎服');
INSERT INTO MZ_YYFS (DM, PYM, YYFS) VALUES ('16', 'DY', '滴眼');
INSERT INTO MZ_YYFS (DM, PYM, YYFS) VALUES ('17', 'DB', '滴鼻');
INSERT INTO MZ_YYFS (DM, PYM, YYFS) VALUES ('18', 'DE', '滴耳');
INSERT INTO MZ_YYFS (DM, PYM, YYFS) VALUES ('19', 'PB', '喷鼻');
INSERT INTO MZ_YYFS (DM, PYM, YYFS) VALUES ('20', 'SK', '漱口');
INSERT INTO MZ_YYFS (DM, PYM, YYFS) VALUES ('21', 'GC', '灌肠');
INSERT INTO MZ_YYFS (DM, PYM, YYFS) VALUES ('22', 'YDYY', '阴道用药');
INSERT INTO MZ_YYFS (DM, PYM, YYFS) VALUES ('23', 'BS', '鼻饲');
INSERT INTO MZ_YYFS (DM, PYM, YYFS) VALUES ('24', 'JMBR', '静脉泵入');

-- Dosing frequencies.
INSERT INTO MZ_ZXPL (DM, PYM, ZXPL) VALUES ('01', 'QD', 'qd');
INSERT INTO MZ_ZXPL (DM, PYM, ZXPL) VALUES ('02', 'BID', 'bid');
INSERT INTO MZ_ZXPL (DM, PYM, ZXPL) VALUES ('03', 'TID', 'tid');
INSERT INTO MZ_ZXPL (DM, PYM, ZXPL) VALUES ('04', 'QID', 'qid');
INSERT INTO MZ_ZXPL (DM, PYM, ZXPL) VALUES ('05', 'Q6H', 'q6h');
INSERT INTO MZ_ZXPL (DM, PYM, ZXPL) VALUES ('06', 'Q8H', 'q8h');
INSERT INTO MZ_ZXPL (DM, PYM, ZXPL) VALUES ('07', 'Q12H', 'q12h');
INSERT INTO MZ_ZXPL (DM, PYM, ZXPL) VALUES ('08', 'QN', 'qn');
INSERT INTO MZ_ZXPL (DM, PYM, ZXPL) VALUES ('09', 'QOD', 'qod');
INSERT INTO MZ_ZXPL (DM, PYM, ZXPL) VALUES ('10', 'QW', 'qw');
INSERT INTO MZ_ZXPL (DM, PYM, ZXPL) VALUES ('11', 'PRN', 'prn');
INSERT INTO MZ_ZXPL (DM, PYM, ZXPL) VALUES ('12', 'ST', 'st');
INSERT INTO MZ_ZXPL (DM, PYM, ZXPL) VALUES ('13', 'MRYC', '每日一次');
INSERT INTO MZ_ZXPL (DM, PYM, ZXPL) VALUES ('14', 'MRLC', '每日两次');
INSERT INTO MZ_ZXPL (DM, PYM, ZXPL) VALUES ('15', 'MRSC', '每日三次');
INSERT INTO MZ_ZXPL (DM, PYM, ZXPL) VALUES ('16', 'MRSC', '每日四次');
INSERT INTO MZ_ZXPL (DM, PYM, ZXPL) VALUES ('17', 'MWYC', '每晚一次');
INSERT INTO MZ_ZXPL (DM, PYM, ZXPL) VALUES ('18', 'GRYC', '隔日一次');
INSERT INTO MZ_ZXPL (DM, PYM, ZXPL) VALUES ('19', 'MZYC', '每周一次');
INSERT INTO MZ_ZXPL (DM, PYM, ZXPL) VALUES ('20', 'SQ', '睡前');
INSERT INTO MZ_ZXPL (DM, PYM, ZXPL) VALUES ('21', 'BYS', '必要时');
INSERT INTO MZ_ZXPL (DM, PYM, ZXPL) VALUES ('22', 'LJ', '立即');
INSERT INTO MZ_ZXPL (DM, PYM, ZXPL) VALUES ('23', 'MRYJ', '每日一剂');

-- The information department, which the login window never offers.
INSERT INTO MZ_MedOffice (DM, PYM, ZDYM, MedOffice, UseFlag) VALUES ('00', 'XXK', '', '信息科', '启用');

-- The built-in administrator; the user grid never shows it and it cannot log in as a doctor.
INSERT INTO MZ_User (UserId, UserName, Headship, Distinction, MedOffice, MaxNumber, DocNurseType, UseFlag, PassWord) VALUES ('0000', 'Manager', '', '', '信息科', 25, '系统', '启用', '');

-- System parameters.
INSERT INTO MZ_System (Type, Parameter, Notes) VALUES ('处方有效天数', '1', '普通处方开具当日有效，特殊情况不超过3天');
INSERT INTO MZ_System (Type, Parameter, Notes) VALUES ('处方药品种数上限', '5', '每张西药、中成药处方不超过5种药品');
INSERT INTO MZ_System (Type, Parameter, Notes) VALUES ('处方规则提示', '是', '是：保存处方前提示不合处方规则之处（药品种数、中西药同开、重复药品、副数、诊断、年龄），由医生决定是否仍要保存；否：不提示');
INSERT INTO MZ_System (Type, Parameter, Notes) VALUES ('中草药默认副数', '7', '开中草药处方时建议的副数');
INSERT INTO MZ_System (Type, Parameter, Notes) VALUES ('处方打印份数', '1', '每次打印处方的份数');
INSERT INTO MZ_System (Type, Parameter, Notes) VALUES ('处方打印患者姓名', '否', '是：处方上打印患者姓名；否：姓名处打印※※※※');
INSERT INTO MZ_System (Type, Parameter, Notes) VALUES ('维护人员', '', '可进入基本信息维护、报表模板库并设置他人密码的用户名，以逗号分隔；空：所有用户');

-- The site row; the hospital-name window renames it.
INSERT INTO MZ_Register (HisName) VALUES ('未注册医院');

-- The two report templates the print window fetches.
INSERT INTO MZ_SysFrxPath (XH, FrxName, Frx, UpdateFlag, UpdateDate, Flag) VALUES ('1', '门诊中西药处方', '', '否', NULL, '1');
INSERT INTO MZ_SysFrxPath (XH, FrxName, Frx, UpdateFlag, UpdateDate, Flag) VALUES ('2', '门诊中草药处方', '', '否', NULL, '1');
